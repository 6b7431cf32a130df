#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace party {

// Unit-sized shapes centred on the origin, y up:
//   Box        1 x 1 x 1
//   Sphere     diameter 1
//   Capsule    diameter 1, height 2 (caps included)
//   Cylinder   diameter 1, height 2
//   HexPrism   corner-to-corner width 1 (corners on x), height 1
//   Plane      1 x 1 on x and z, facing up
//   TriPrism   1 x 1 x 1, a triangle pointing to +z, upright along y
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, HexPrism, Plane, TriPrism };
inline constexpr std::size_t kPrimitiveMeshCount = 7;

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData buildMesh(PrimitiveMesh mesh);
// The distance from the origin to the shape's farthest vertex.
float boundingRadius(PrimitiveMesh mesh);

}  // namespace party
