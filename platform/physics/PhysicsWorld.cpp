#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Filter.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace party {

struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {

// A kinematic body whose object moved farther than this in one step was placed, not driven: it
// jumps there rather than strike what is near its new place at a huge speed.
constexpr float kMaxKinematicSweep = 1.0f;

template <class Fn>
void forEachColliderUnder(SceneObject& root, Fn fn) {
  for (const auto& c : root.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get())) fn(*collider);
  for (const auto& child : root.children())
    if (child) forEachColliderUnder(*child, fn);
}

template <class T>
void eraseRef(std::vector<Ref<T>>& list, T& item) {
  std::erase(list, Ref<T>(&item));
}

}  // namespace

RigidBody* PhysicsWorld::nearestBody(SceneObject& from) {
  for (SceneObject* o = &from; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->body_) return body;
  return nullptr;
}

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()), contacts_(std::make_unique<ContactTracker>()) {
  bullet_->world.setGravity(btVector3(0, -9.81f, 0));
  // Static colliders get their bounds refreshed when they move, not every step.
  bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& gravity) {
  bullet_->world.setGravity(bullet::toBt(gravity));
}
Vec3 PhysicsWorld::gravity() const {
  return bullet::toVec(bullet_->world.getGravity());
}

void PhysicsWorld::attach(Collider& c) {
  check(!c.attached_, "collider attached twice");
  registry_ = &c.registry();
  c.lastScale_ = c.object().transform().lossyScale();
  c.shape_ = c.makeShape(c.lastScale_);
  bullet::tagShape(*c.shape_, c.handle());
  c.attached_ = true;
  RigidBody* body = nearestBody(c.object());
  c.body_ = Ref<RigidBody>(body);
  if (body && !c.trigger_) {
    body->parts_.emplace_back(&c);
    rebuildCompound(*body);
    return;
  }
  auto lone = std::make_unique<btCollisionObject>();
  lone->setCollisionShape(c.shape_.get());
  int flags = lone->getCollisionFlags();
  if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) {
    // Carried by a body: moved by us every step, so Bullet must treat it as moving.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    lone->setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Asleep, Bullet leaves its bounds alone; bodies, never asleep, still meet it.
    lone->setActivationState(ISLAND_SLEEPING);
  }
  lone->setCollisionFlags(flags);
  c.lastPosition_ = c.shapePosition();
  c.lastRotation_ = c.object().transform().rotation();
  lone->setWorldTransform(bullet::toBt(c.lastPosition_, c.lastRotation_));
  const bullet::Filter f = bullet::loneFilter(c.trigger_, body != nullptr);
  bullet_->world.addCollisionObject(lone.get(), f.group, f.mask);
  c.lone_ = std::move(lone);
  lone_.emplace_back(&c);
}

void PhysicsWorld::detach(Collider& c) {
  if (!c.attached_) return;
  if (!c.lone_) {
    // A body's part: the body goes first only through detach(RigidBody&), which releases its parts.
    RigidBody* body = c.body_.get();
    check(body != nullptr, "a collider outlived the body it is part of");
    eraseRef(body->parts_, c);
    rebuildCompound(*body);
  }
  release(c);
}

void PhysicsWorld::release(Collider& c) {
  if (c.lone_) {
    bullet_->world.removeCollisionObject(c.lone_.get());
    c.lone_.reset();
    eraseRef(lone_, c);
  }
  c.shape_.reset();
  c.body_.reset();
  c.attached_ = false;
}

void PhysicsWorld::attach(RigidBody& b) {
  registry_ = &b.registry();
  b.compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get());
  b.body_ = std::make_unique<btRigidBody>(info);
  b.lastPosition_ = b.position();
  b.lastRotation_ = b.rotation();
  b.move_ = RigidBody::Move::Follow;
  b.body_->setWorldTransform(bullet::toBt(b.lastPosition_, b.lastRotation_));
  b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
  // Never asleep: a resting body must fall as soon as the floor under it is removed.
  b.body_->setActivationState(DISABLE_DEACTIVATION);
  b.applySettings();
  if (!b.kinematic_) {
    b.body_->setLinearVelocity(bullet::toBt(b.pendingVelocity_));
    b.body_->setAngularVelocity(bullet::toBt(b.pendingAngular_));
  }
  b.pendingVelocity_ = b.pendingAngular_ = Vec3(0.0f);
  bodies_.emplace_back(&b);
  addBody(b);
  regroup(b);
}

void PhysicsWorld::detach(RigidBody& b) {
  if (!b.body_) return;
  // By handle: while the body is being removed its own Ref no longer resolves.
  std::vector<Collider*> carried;
  forEachColliderUnder(b.object(), [&](Collider& c) {
    if (c.attached_ && c.body_.handle() == b.handle()) carried.push_back(&c);
  });
  b.pendingVelocity_ = b.velocity();
  b.pendingAngular_ = b.angularVelocity();
  removeBody(b);
  for (Collider* c : carried) release(*c);
  b.parts_.clear();
  b.body_.reset();
  b.compound_.reset();
  eraseRef(bodies_, b);
  // What the body carried stays in the world as static colliders (or joins a body further up).
  for (Collider* c : carried)
    if (c->isLive()) attach(*c);
}

void PhysicsWorld::regroup(RigidBody& b) {
  std::vector<Collider*> live;
  forEachColliderUnder(b.object(), [&](Collider& c) {
    if (c.attached_) live.push_back(&c);
  });
  for (Collider* c : live) {
    detach(*c);
    attach(*c);
  }
}

void PhysicsWorld::rebuildCompound(RigidBody& b) {
  auto compound = std::make_unique<btCompoundShape>();
  const btTransform toBody = bullet::toBt(b.position(), b.rotation()).inverse();
  for (const auto& part : b.parts_) {
    const Collider& c = *part;
    compound->addChildShape(toBody * bullet::toBt(c.shapePosition(), c.object().transform().rotation()),
                            c.shape_.get());
  }
  removeBody(b);
  b.body_->setCollisionShape(compound.get());
  b.compound_ = std::move(compound);
  addBody(b);
}

void PhysicsWorld::addBody(RigidBody& b) {
  const bullet::Filter f = bullet::bodyFilter(b.kinematic_);
  bullet_->world.addRigidBody(b.body_.get(), f.group, f.mask);
  b.applySettings();  // adding resets the body's gravity to the world's
}

void PhysicsWorld::removeBody(RigidBody& b) {
  bullet_->world.removeRigidBody(b.body_.get());
}

void PhysicsWorld::followScene() {
  std::vector<Collider*> rescaled;
  for (const auto& ref : lone_) {
    Collider& c = *ref;
    const Transform& t = c.object().transform();
    if (t.lossyScale() != c.lastScale_) {
      rescaled.push_back(&c);
      continue;
    }
    const Vec3 p = c.shapePosition();
    const Quat r = t.rotation();
    if (p == c.lastPosition_ && r == c.lastRotation_) continue;
    c.lastPosition_ = p;
    c.lastRotation_ = r;
    c.lone_->setWorldTransform(bullet::toBt(p, r));
    bullet_->world.updateSingleAabb(c.lone_.get());
  }
  for (Collider* c : rescaled) c->reshape();
  for (const auto& ref : bodies_) {
    RigidBody& b = *ref;
    const Vec3 p = b.position();
    const Quat r = b.rotation();
    if (p == b.lastPosition_ && r == b.lastRotation_) continue;
    const bool sweep = b.kinematic_ &&
                       (b.move_ == RigidBody::Move::Sweep ||
                        (b.move_ == RigidBody::Move::Follow && glm::length(p - b.lastPosition_) <= kMaxKinematicSweep));
    b.body_->setWorldTransform(bullet::toBt(p, r));
    // Bullet derives a kinematic body's velocity from its last placement; a jump has none.
    if (!sweep) b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.lastPosition_ = p;
    b.lastRotation_ = r;
    b.move_ = RigidBody::Move::Follow;
  }
}

void PhysicsWorld::writeBack() {
  for (const auto& ref : bodies_) {
    RigidBody& b = *ref;
    if (b.kinematic_) continue;
    const btTransform& t = b.body_->getWorldTransform();
    Transform& transform = b.object().transform();
    transform.setPosition(bullet::toVec(t.getOrigin()));
    transform.setRotation(bullet::toQuat(t.getRotation()));
    // Read back through the parent chain, so rounding there does not look like a move next step.
    b.lastPosition_ = transform.position();
    b.lastRotation_ = transform.rotation();
  }
}

void PhysicsWorld::stepPhysics(float dt) {
  followScene();
  bullet_->world.stepSimulation(dt, 0, dt);
  writeBack();
  if (registry_) contacts_->collect(bullet_->dispatcher, *registry_);
  contacts_->dispatch();
}

namespace {

// The nearest solid hit, with the collider named through the compound child that was hit.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  const btCollisionShape* shape = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    shape = bullet::partShape(*r.m_collisionObject, child);
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const {
  if (glm::length(direction) == 0.0f || maxDistance <= 0.0f) return std::nullopt;
  const Vec3 to = origin + glm::normalize(direction) * maxDistance;
  SolidRay ray(bullet::toBt(origin), bullet::toBt(to));
  bullet_->world.rayTest(bullet::toBt(origin), bullet::toBt(to), ray);
  if (!ray.hasHit() || !ray.shape || !registry_) return std::nullopt;
  auto* collider = dynamic_cast<Collider*>(registry_->components.resolve(bullet::shapeHandle(*ray.shape)));
  if (!collider) return std::nullopt;
  return RayHit{Ref<Collider>(collider), bullet::toVec(ray.m_hitPointWorld), bullet::toVec(ray.m_hitNormalWorld),
                ray.m_closestHitFraction * maxDistance};
}

}  // namespace party
