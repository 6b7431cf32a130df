/*
 * Tests bounding spheres against six planes taken from a view-projection matrix, first reducing a
 * mesh to a sphere round its origin.
 */
#include "platform/render/Frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace party {

Frustum::Frustum(const glm::mat4& viewProj) {
  // Each plane is the last row of the matrix plus or minus one of the others.
  const glm::mat4 rows = glm::transpose(viewProj);
  for (int axis = 0; axis < 3; ++axis) {
    // Inside means -w <= x, y, z <= w, so depth must run from -1 to 1, as Camera::projection makes
    // it.
    planes_[static_cast<std::size_t>(2 * axis)] = rows[3] + rows[axis];
    planes_[static_cast<std::size_t>(2 * axis + 1)] = rows[3] - rows[axis];
  }
  // Scaling all four components keeps the plane in place and turns the dot product into a distance
  // comparable with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::mayShow(const Vec3& centre, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), centre) + p.w >= -radius; });
}

bool Frustum::mayShow(const MeshRenderer& mesh) const {
  const glm::mat4 model = mesh.object().transform().localToWorld();
  // The longest axis covers uneven scaling: (1, 3, 2) triples the radius.
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  return mayShow(Vec3(model[3]), boundingRadius(mesh.mesh) * scale);
}

}  // namespace party
