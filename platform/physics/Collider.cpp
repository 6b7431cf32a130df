/*
 * Puts a collider into the physics world while it is enabled and rebuilds its shape when its
 * settings change. A setter stores the new value first and then goes through reshape(), so that
 * PhysicsWorld calls makeShape and looks for the carrying body afresh. worldSurface() stands
 * apart: it builds a temporary shape and leaves the live one untouched.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <btBulletDynamicsCommon.h>

#include "platform/app/App.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace party {

Collider::Collider() = default;
Collider::~Collider() = default;

RigidBody* Collider::attachedBody() const {
  return body_.get();
}

void Collider::OnEnable() {
  app().get<PhysicsWorld>().attach(*this);
}
void Collider::OnDisable() {
  app().get<PhysicsWorld>().detach(*this);
}

void Collider::reshape() {
  // While detached there is nothing to rebuild, as the next attach reads the stored values.
  // Detaching comes first below because attach refuses a collider that is still attached.
  if (!attached_) return;
  PhysicsWorld& world = app().get<PhysicsWorld>();
  world.detach(*this);
  world.attach(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  reshape();
}

void Collider::setCenter(const Vec3& center) {
  center_ = center;
  reshape();
}

Vec3 Collider::shapePosition() const {
  return object().transform().transformPoint(center_);
}

TriangleMesh Collider::worldSurface() const {
  const auto shape = makeShape(object().transform().lossyScale());
  // A hull's margin rounds it outward; its surface is the hull of its own points.
  if (shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) shape->setMargin(0.0f);
  btShapeHull hull(static_cast<const btConvexShape*>(shape.get()));
  hull.buildHull(0.0f);
  const Quat rotation = object().transform().rotation();
  const Vec3 origin = shapePosition();
  TriangleMesh mesh;
  Vec3 centroid(0.0f);
  for (int i = 0; i < hull.numVertices(); ++i) {
    mesh.vertices.push_back(origin + rotation * bullet::toVec(hull.getVertexPointer()[i]));
    centroid += mesh.vertices.back();
  }
  if (!mesh.vertices.empty()) centroid /= static_cast<float>(mesh.vertices.size());
  // Wind every face so its normal points away from the middle: the hull library's own order
  // is not documented, and navigation tells floors from ceilings by it.
  for (int t = 0; t + 2 < hull.numIndices(); t += 3) {
    int i0 = static_cast<int>(hull.getIndexPointer()[t]);
    int i1 = static_cast<int>(hull.getIndexPointer()[t + 1]);
    const int i2 = static_cast<int>(hull.getIndexPointer()[t + 2]);
    const Vec3& a = mesh.vertices[i0];
    const Vec3 n = glm::cross(mesh.vertices[i1] - a, mesh.vertices[i2] - a);
    // With the centroid at the origin, corners (0,1,0), (1,1,0), (0,1,1) give n = (0,-1,0); the
    // face's middle lies at y = 1, so the dot product is -1 and swapping two corners turns the
    // normal up.
    if (glm::dot(n, (a + mesh.vertices[i1] + mesh.vertices[i2]) / 3.0f - centroid) < 0.0f) std::swap(i0, i1);
    mesh.indices.insert(mesh.indices.end(), {i0, i1, i2});
  }
  return mesh;
}

}  // namespace party
