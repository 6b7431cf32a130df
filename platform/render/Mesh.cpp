/*
 * Builds the primitive shapes as vertex and index lists. Each shape function feeds a Builder,
 * either flat faces and caps with hard edges or a profile turned about the y axis for smooth ones,
 * and triangle() settles the winding for them all. buildMesh() picks the function, and
 * boundingRadius() measures its results once and keeps them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace party {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 32;

struct Builder {
  MeshData data;

  // Accepts a normal of any length except zero, which cannot be normalised; prism() passes
  // unscaled ones.
  std::uint32_t vertex(glm::vec3 p, glm::vec3 n) {
    data.positions.push_back(p);
    data.normals.push_back(glm::normalize(n));
    return static_cast<std::uint32_t>(data.positions.size() - 1);
  }
  // Winds each triangle to face along its normals, so no shape has to get the order right.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = data.positions;
    const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The cross product's length is twice the triangle's area. At a sphere's pole a whole ring
    // falls on one point, so half of each quad there has no area and is dropped.
    if (glm::length(face) < 1e-9f) return;
    const glm::vec3 n = data.normals[a] + data.normals[b] + data.normals[c];
    // The summed normals decide which side is outside. Swapping two corners turns the triangle
    // round, giving the counter-clockwise order MeshData promises.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // Gives the face four vertices of its own, so its normal is not shared with neighbours and the
  // edges stay hard. Arguments may be evaluated in any order, but each index still names its own
  // corner.
  void flatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    quad(vertex(a, n), vertex(b, n), vertex(c, n), vertex(d, n));
  }
  // A flat polygon around its centre, facing n.
  void cap(const std::vector<glm::vec3>& ring, glm::vec3 centre, glm::vec3 n) {
    const std::uint32_t c = vertex(centre, n);
    const std::uint32_t first = static_cast<std::uint32_t>(data.positions.size());
    for (const glm::vec3& p : ring) vertex(p, n);
    const auto count = static_cast<std::uint32_t>(ring.size());
    // The modulo closes the ring: with 6 corners, the last triangle joins corner 5 to corner 0.
    for (std::uint32_t i = 0; i < count; ++i) triangle(c, first + i, first + (i + 1) % count);
  }
  // Turns a profile (radius, height, normal in the radial plane) about the y axis, smooth.
  void lathe(const std::vector<glm::vec4>& profile, int segments) {
    // The first column is repeated at the full turn, so 32 segments take 33 vertices per ring and
    // no index has to wrap.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    const std::uint32_t first = static_cast<std::uint32_t>(data.positions.size());
    for (const glm::vec4& q : profile)
      for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        vertex(dir * q.x + glm::vec3(0, q.y, 0), dir * q.z + glm::vec3(0, q.w, 0));
      }
    // Written as r + 1 < size, since size - 1 would wrap round for an empty profile.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // With 32 segments, r = 1 and s = 2 give offset 35, and the quad joins 35, 36, 69 and 68.
        const std::uint32_t a = first + r * stride + s;
        quad(a, a + 1, a + stride + 1, a + stride);
      }
  }
};

std::vector<glm::vec3> circle(float radius, float y, int segments) {
  std::vector<glm::vec3> out;
  for (int s = 0; s < segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    out.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
  }
  return out;
}

// Half a sphere's profile, from its pole to its equator, raised by lift.
void hemisphere(std::vector<glm::vec4>& profile, float radius, float lift, bool top) {
  const int rings = 8;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings) * (kPi / 2.0f);
    const float s = std::sin(t);
    const float c = top ? std::cos(t) : -std::cos(t);
    profile.emplace_back(radius * s, lift + radius * c, s, c);
  }
}

// Six separate faces, 24 vertices in all. u and v span the two axes other than the normal's;
// triangle() corrects the winding on the negative sides.
MeshData box() {
  Builder b;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = side;
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const glm::vec3 c = n * h;
      b.flatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return b.data;
}

MeshData sphere() {
  std::vector<glm::vec4> profile;
  hemisphere(profile, 0.5f, 0.0f, true);
  // Both halves include the equator at height 0, so one copy goes, leaving 8 + 9 = 17 rings.
  profile.pop_back();
  hemisphere(profile, 0.5f, 0.0f, false);
  Builder b;
  b.lathe(profile, kSegments);
  return b.data;
}

MeshData capsule() {
  std::vector<glm::vec4> profile;
  hemisphere(profile, 0.5f, 0.5f, true);
  // Here both equators stay, at heights 0.5 and -0.5, and the strip between them forms the
  // straight side.
  hemisphere(profile, 0.5f, -0.5f, false);
  Builder b;
  b.lathe(profile, kSegments);
  return b.data;
}

MeshData cylinder() {
  Builder b;
  // Two profile points with purely radial normals make the smooth side. The caps add their own rim
  // vertices, so the rim stays a hard edge.
  b.lathe({{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, kSegments);
  b.cap(circle(0.5f, 1.0f, kSegments), {0, 1, 0}, {0, 1, 0});
  b.cap(circle(0.5f, -1.0f, kSegments), {0, -1, 0}, {0, -1, 0});
  return b.data;
}

// Flat sides through consecutive corners of the outline, capped top and bottom; the sides'
// normals point away from inside, which holds the origin.
MeshData prism(const std::vector<glm::vec3>& outline) {
  Builder b;
  std::vector<glm::vec3> top, bottom;
  for (const glm::vec3& p : outline) {
    top.emplace_back(p.x, 0.5f, p.z);
    bottom.emplace_back(p.x, -0.5f, p.z);
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const std::size_t j = (i + 1) % outline.size();
    const glm::vec3 edge = outline[j] - outline[i];
    // Perpendicular to the edge, and flipped if it points toward the origin. Between hexagon
    // corners (0.5, 0, 0) and (0.25, 0, 0.433) it is (0.433, 0, 0.25), whose dot product with
    // their sum is positive, so it is kept.
    glm::vec3 n(edge.z, 0, -edge.x);
    if (glm::dot(n, outline[i] + outline[j]) < 0.0f) n = -n;
    b.flatQuad(bottom[i], bottom[j], top[j], top[i], n);
  }
  b.cap(top, {0, 0.5f, 0}, {0, 1, 0});
  b.cap(bottom, {0, -0.5f, 0}, {0, -1, 0});
  return b.data;
}

MeshData hexPrism() {
  return prism(circle(0.5f, 0.0f, 6));
}

MeshData triPrism() {
  // The y values are ignored, as prism() sets its own heights. The origin lies inside this
  // triangle, which the outward test needs.
  return prism({{0, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}});
}

MeshData plane() {
  Builder b;
  b.flatQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return b.data;
}

}  // namespace

MeshData buildMesh(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box:
      return box();
    case PrimitiveMesh::Sphere:
      return sphere();
    case PrimitiveMesh::Capsule:
      return capsule();
    case PrimitiveMesh::Cylinder:
      return cylinder();
    case PrimitiveMesh::HexPrism:
      return hexPrism();
    case PrimitiveMesh::Plane:
      return plane();
    case PrimitiveMesh::TriPrism:
      return triPrism();
  }
  // Reached only by a value outside the enum, which gives an empty mesh.
  return {};
}

float boundingRadius(PrimitiveMesh mesh) {
  // Filled on the first call and reused after that; the language makes this initialisation safe
  // across threads. The radii are for unscaled shapes: about 0.866 for the box, 1 for the capsule
  // and 1.118 for the cylinder, whose rim is at radius 0.5 and height 1.
  static const std::array<float, kPrimitiveMeshCount> kRadii = [] {
    std::array<float, kPrimitiveMeshCount> radii{};
    for (std::size_t i = 0; i < radii.size(); ++i)
      for (const glm::vec3& p : buildMesh(static_cast<PrimitiveMesh>(i)).positions)
        radii[i] = std::max(radii[i], glm::length(p));
    return radii;
  }();
  return kRadii[static_cast<std::size_t>(mesh)];
}

}  // namespace party
