/*
 * Keeps a body's settings in its own fields and copies them into a Bullet body while one exists,
 * between enabling and disabling. Without one, velocities wait in the pending fields, which
 * PhysicsWorld hands over on attach and fills again on detach. Placement takes another path:
 * setters write the object's transform and note in move_ how the change was meant, and the next
 * physics step passes both to Bullet.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/app/App.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace party {
namespace {

Vec3 freeAxes(Freeze f, Freeze x, Freeze y, Freeze z) {
  return {has(f, x) ? 0.0f : 1.0f, has(f, y) ? 0.0f : 1.0f, has(f, z) ? 0.0f : 1.0f};
}
Vec3 linearFree(Freeze f) {
  return freeAxes(f, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
}
Vec3 angularFree(Freeze f) {
  return freeAxes(f, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
}

}  // namespace

RigidBody::RigidBody(float mass) : mass_(mass) {
  check(mass > 0.0f, "a rigid body needs a positive mass");
}

RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  app().get<PhysicsWorld>().attach(*this);
}
void RigidBody::OnDisable() {
  app().get<PhysicsWorld>().detach(*this);
}

Vec3 RigidBody::position() const {
  return object().transform().position();
}
Quat RigidBody::rotation() const {
  return object().transform().rotation();
}

void RigidBody::setPosition(const Vec3& world) {
  object().transform().setPosition(world);
  move_ = Move::Jump;
}

void RigidBody::movePosition(const Vec3& world) {
  object().transform().setPosition(world);
  move_ = Move::Sweep;
}

void RigidBody::setRotation(const Quat& world) {
  object().transform().setRotation(world);
  // A pending Sweep or Jump is kept, so movePosition() followed by setRotation() still sweeps; a
  // rotation alone counts as a jump.
  if (move_ == Move::Follow) move_ = Move::Jump;
}

Vec3 RigidBody::velocity() const {
  return body_ ? bullet::toVec(body_->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::setVelocity(const Vec3& velocity) {
  if (kinematic_) return;
  const Vec3 v = velocity * linearFree(freeze_);
  if (body_)
    body_->setLinearVelocity(bullet::toBt(v));
  else
    pendingVelocity_ = v;
}

Vec3 RigidBody::angularVelocity() const {
  return body_ ? bullet::toVec(body_->getAngularVelocity()) : pendingAngular_;
}

void RigidBody::setAngularVelocity(const Vec3& radiansPerSecond) {
  if (kinematic_) return;
  const Vec3 w = radiansPerSecond * angularFree(freeze_);
  if (body_)
    body_->setAngularVelocity(bullet::toBt(w));
  else
    pendingAngular_ = w;
}

// Without a Bullet body the division by mass is done here: an impulse of 10 on mass 2 adds 5 to
// the pending velocity. A live body applies its own mass and linear factor.
void RigidBody::addImpulse(const Vec3& impulse) {
  if (kinematic_) return;
  if (body_)
    body_->applyCentralImpulse(bullet::toBt(impulse));
  else
    pendingVelocity_ += impulse * linearFree(freeze_) / mass_;
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  pendingVelocity_ = pendingAngular_ = Vec3(0.0f);
  if (!body_) return;
  PhysicsWorld& world = app().get<PhysicsWorld>();
  // Bullet takes the collision group and mask when a body is added, so a switch needs removal and
  // re-adding. Motion does not survive it: live and pending velocities are both zeroed.
  world.removeBody(*this);
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  applySettings();
  world.addBody(*this);
}

void RigidBody::setConstraints(Freeze freeze) {
  freeze_ = freeze;
  // Running the current velocities through the setters drops motion along newly frozen axes:
  // (3,4,0) with PositionY frozen becomes (3,0,0). freeze_ must already hold the new value.
  setVelocity(velocity());
  setAngularVelocity(angularVelocity());
  if (body_) applySettings();
}

void RigidBody::setMass(float mass) {
  check(mass > 0.0f, "a rigid body needs a positive mass");
  mass_ = mass;
  if (body_) applySettings();
}

void RigidBody::setUseGravity(bool gravity) {
  gravity_ = gravity;
  if (body_) applySettings();
}

void RigidBody::setDrag(float linear, float angular) {
  linearDrag_ = linear;
  angularDrag_ = angular;
  if (body_) applySettings();
}

void RigidBody::applySettings() {
  btRigidBody& b = *body_;
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to compute from; its inertia stays zero, which Bullet treats
    // as not turning under torque.
    if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
    b.setMassProps(mass_, inertia);
  }
  // Must come after setMassProps(), which marks a body of zero mass as static; writing the
  // prepared flags leaves a kinematic body only kinematic.
  b.setCollisionFlags(flags);
  b.updateInertiaTensor();
  b.setFlags(gravity_ ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet stores gravity as a force scaled by the mass, so this has to follow setMassProps() and
  // be repeated when the mass changes.
  b.setGravity(gravity_ ? bullet::toBt(app().get<PhysicsWorld>().gravity()) : btVector3(0, 0, 0));
  b.setLinearFactor(bullet::toBt(linearFree(freeze_)));
  b.setAngularFactor(bullet::toBt(angularFree(freeze_)));
  b.setDamping(linearDrag_, angularDrag_);
}

}  // namespace party
