/*
 * Merges the world-space surfaces of solid colliders under a root into one triangle mesh by a
 * depth-first walk, passing over those that an enabled physics body may move.
 */
#include "platform/navigation/NavSurface.h"

#include "platform/physics/RigidBody.h"

namespace party {
namespace {

bool carriedByBody(const SceneObject& from) {
  for (const SceneObject* o = &from; o; o = o->parent())
    if (const RigidBody* body = o->get<RigidBody>(); body && body->enabled()) return true;
  return false;
}

void gather(const SceneObject& o, TriangleMesh& out) {
  for (const Collider* c : o.getAll<Collider>()) {
    if (!c->enabled() || c->isTrigger() || carriedByBody(o)) continue;
    const TriangleMesh part = c->worldSurface();
    // Indices count from the start of their own part, so they are shifted: with 8 vertices already
    // gathered, index 2 becomes 10. The base must be taken before the insert.
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (int i : part.indices) out.indices.push_back(base + i);
  }
  for (const auto& child : o.children())
    if (child && child->activeSelf()) gather(*child, out);
}

}  // namespace

TriangleMesh gatherStaticSurface(const SceneObject& root) {
  TriangleMesh out;
  gather(root, out);
  return out;
}

}  // namespace party
