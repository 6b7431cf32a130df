#pragma once
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Transform.h"

namespace party {

class MeshRenderer;

// A view's volume as six planes, so that what lies wholly outside it is never sent to be drawn:
// a software renderer pays for every draw call, seen or not.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj);

  // Whether any part of the sphere may be inside; near a corner a sphere outside may still pass.
  bool mayShow(const Vec3& centre, float radius) const;
  // The same for a mesh, by the sphere round its shape as placed in the world.
  bool mayShow(const MeshRenderer& mesh) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // inside where dot(plane, (p, 1)) >= 0, xyz unit length
};

}  // namespace party
