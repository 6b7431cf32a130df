/*
 * Checks what the renderer decides without drawing a picture: which shapes a camera sees, which
 * camera is the main one, where points land in the view, and what the view volume leaves out. The
 * Silent fixture adds a Renderer to the app and makes shapes and cameras in its scene. Objects
 * count as live only after a frame, so tests that ask the renderer for its lists run one first,
 * while those that use only a camera's matrices need none. The mesh and quality tests call plain
 * functions and need no app.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

class Silent : public test::AppFixture {
 protected:
  // The app belongs to the base class, which is built first, so the service can be added here and
  // kept as a reference.
  Silent() : renderer(app().add<Renderer>()) {}

  // A default argument is evaluated at each call, so shapes made without a material each get one
  // of their own; sharing needs the same pointer passed in.
  MeshRenderer& shape(const char* name, int layer, MaterialPtr m = makeMaterial("m", colors::grey)) {
    SceneObject& o = scene().create(name);
    o.setLayer(layer);
    return o.add<MeshRenderer>(PrimitiveMesh::HexPrism, std::move(m));
  }
  Camera& camera(const char* name, bool main, float depth = 0) {
    Camera& c = scene().create(name).add<Camera>();
    c.main = main;
    c.depth = depth;
    return c;
  }
  // Sorted by name, so that the comparisons do not depend on the order in which shapes are listed.
  // As text, "floor10" comes before "floor8".
  std::vector<std::string> seenBy(const Camera& c) const {
    std::vector<std::string> names;
    for (const MeshRenderer* m : renderer.visible(c)) names.push_back(m->object().name());
    std::sort(names.begin(), names.end());
    return names;
  }
  Renderer& renderer;
};

TEST_F(Silent, LayerMasksHideTheLayersTheyExclude) {
  shape("ground", 0);
  shape("floor8", 8);
  shape("floor9", 9);
  shape("floor10", 10);
  Camera& cam = camera("cam", true);
  frames(1);
  struct Case {
    std::int32_t mask;
    std::vector<std::string> seen;
  };
  // Bit n of the mask shows layer n. -1 has every bit set; -1025 lacks bit 10 (1024), -1537 lacks
  // bits 9 and 10 (512 + 1024), and -1793 lacks bits 8, 9 and 10 (256 + 512 + 1024).
  const Case cases[] = {
      {-1, {"floor10", "floor8", "floor9", "ground"}},
      {-1025, {"floor8", "floor9", "ground"}},
      {-1537, {"floor8", "ground"}},
      {-1793, {"ground"}},
      {1 << 9, {"floor9"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    cam.cullingMask = c.mask;
    EXPECT_EQ(seenBy(cam), c.seen) << "mask " << c.mask;
  }
  // Layer 31 is the sign bit, so it is drawn exactly when the mask is negative. The last case left
  // the mask at 0, so the expected answer here is no. Layer 32 has no bit at all.
  EXPECT_TRUE(cam.draws(31) == (cam.cullingMask < 0));
  EXPECT_FALSE(cam.draws(32));
}

TEST_F(Silent, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  MeshRenderer& off = shape("off", 0);
  MeshRenderer& hidden = shape("hidden", 0);
  shape("on", 0);
  Camera& cam = camera("cam", true);
  frames(1);
  // Switching off a component or its object counts at once, with no frame in between.
  off.setEnabled(false);
  hidden.object().setActive(false);
  EXPECT_EQ(seenBy(cam), std::vector<std::string>{"on"});
  off.setEnabled(true);
  scene().remove(hidden.object());
  frames(1);
  EXPECT_EQ(seenBy(cam), (std::vector<std::string>{"off", "on"}));
}

TEST_F(Silent, RenderersShareOneMaterialObject) {
  const MaterialPtr red = makeMaterial("Col1", colors::red);
  const MaterialPtr neutral = makeMaterial("Neutral", colors::grey);
  MeshRenderer& a = shape("a", 0, neutral);
  MeshRenderer& b = shape("b", 0, neutral);
  // This replaces the pointer a holds and leaves the neutral material itself alone, so b still has
  // it. The colour change below goes the other way: it alters the shared object, and b sees it as
  // soon as it holds red.
  a.material = red;
  EXPECT_EQ(a.material, red);
  EXPECT_NE(a.material, b.material);
  red->color = colors::blue;  // one change shows on every renderer holding it
  b.material = red;
  EXPECT_EQ(b.material->color, colors::blue);
}

TEST_F(Silent, MainCameraIsTheLiveMarkedOneWithTheGreatestDepth) {
  Camera& menu = camera("CameraUI", true, 1);
  Camera& follow = camera("Follow", true, 0);
  // Has the greatest depth of the three but is not marked main, so it must not be picked even when
  // both marked cameras are gone.
  camera("Spectator", false, 5);
  EXPECT_EQ(renderer.mainCamera(), nullptr);  // nothing is live before the first frame
  frames(1);
  EXPECT_EQ(renderer.mainCamera(), &menu);
  // An inactive object and a disabled component both take a camera out of the running, and the
  // marked one with the next greatest depth follows.
  menu.object().setActive(false);
  EXPECT_EQ(renderer.mainCamera(), &follow);
  follow.setEnabled(false);
  EXPECT_EQ(renderer.mainCamera(), nullptr);
  ASSERT_EQ(renderer.cameras().size(), 1u);
  EXPECT_EQ(renderer.cameras()[0]->object().name(), "Spectator");
}

TEST_F(Silent, CameraLooksAlongItsForwardAxisWithRightOnTheRight) {
  Camera& cam = camera("cam", true);
  cam.object().transform().localPosition = Vec3(0, 0, -10);
  const auto ndc = [&cam](Vec3 p) {
    // Dividing by w turns clip coordinates into the visible cube, where x and y run from -1 to 1
    // and 1 is the far limit of z.
    const glm::vec4 c = cam.projection(16.0f / 9.0f) * cam.view() * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
  };
  EXPECT_NEAR(ndc({0, 0, 0}).x, 0.0f, 1e-5f);
  EXPECT_GT(ndc({1, 0, 0}).x, 0.0f);
  EXPECT_GT(ndc({0, 1, 0}).y, 0.0f);
  EXPECT_LT(ndc({0, 0, 0}).z, 1.0f);
  // This point is 10 behind the camera, where w is negative, so the division puts its depth past
  // 1.
  EXPECT_GT(ndc({0, 0, -20}).z, 1.0f);                         // behind the camera: clipped
  cam.object().transform().localPosition += Vec3(0.5f, 0, 0);  // a shake moves the view
  // The camera went 0.5 to the right, so the origin now appears left of the middle.
  EXPECT_LT(ndc({0, 0, 0}).x, 0.0f);
}

// What stands at the side of a wide view stays in a portrait one, at the same place across;
// wider windows keep the vertical view.
TEST_F(Silent, NarrowWindowsKeepTheWidthOfTheView) {
  Camera& cam = camera("cam", true);
  cam.object().transform().localPosition = Vec3(0, 0, -10);
  const auto ndc = [&cam](Vec3 p, float aspect) {
    const glm::vec4 c = cam.projection(aspect) * cam.view() * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
  };
  // A point 8 to the right and 10 ahead, inside the 16:9 view. At 4:3 it must land at the same x,
  // since the view grows taller instead of losing its sides. At 9:16 it only has to stay visible,
  // because the widening has stopped at its limit.
  const Vec3 side{8, 0, 0};
  const float wide = ndc(side, 16.0f / 9.0f).x;
  ASSERT_LT(wide, 1.0f);
  EXPECT_NEAR(ndc(side, 4.0f / 3.0f).x, wide, 1e-4f);
  EXPECT_LT(ndc(side, 9.0f / 16.0f).x, 1.0f) << "the view widens up to its limit";
  // Wider than 16:9, the height is what stays: a point 5 up keeps its y.
  EXPECT_NEAR(ndc({0, 5, 0}, 21.0f / 9.0f).y, ndc({0, 5, 0}, 16.0f / 9.0f).y, 1e-5f);
}

// The camera at z = -10 looks along +z; each shape is a unit box placed and scaled as given.
TEST_F(Silent, TheViewVolumeLeavesOutOnlyWhatLiesWhollyOutsideIt) {
  Camera& cam = camera("cam", true);
  cam.object().transform().localPosition = Vec3(0, 0, -10);
  const float aspect = 16.0f / 9.0f;
  const Frustum frustum(cam.projection(aspect) * cam.view());
  // Where the view's right edge crosses z = 0, from the projection itself.
  const glm::mat4 inverse = glm::inverse(cam.projection(aspect) * cam.view());
  // Takes the points at the middle of the right edge back into the world, one on the far plane and
  // one on the near plane. Each has to be divided by its own w before the line between them can be
  // followed.
  const glm::vec4 far = inverse * glm::vec4(1, 0, 1, 1), near = inverse * glm::vec4(1, 0, -1, 1);
  const Vec3 a = Vec3(near) / near.w, b = Vec3(far) / far.w;
  // The share of the way from a to b at which z reaches 0.
  const Vec3 edge = a + (b - a) * ((0.0f - a.z) / (b.z - a.z));
  struct Case {
    const char* what;
    Vec3 at;
    float scale;
    bool shown;
  };
  // A unit box reaches 0.5 to each side, so with its centre 0.4 past the edge it still has 0.1
  // inside. Scaled by 10 it reaches 5: with its centre 6 past the edge it is still 1 outside at z
  // = 0, but it extends to z = 5, where the view is half as wide again, and so it reaches in.
  const Case cases[] = {
      {"ahead", {0, 0, 0}, 1, true},
      {"behind", {0, 0, -20}, 1, false},
      {"past the right edge", edge + Vec3(3, 0, 0), 1, false},
      {"its centre past the edge, its side inside", edge + Vec3(0.4f, 0, 0), 1, true},
      {"far past the edge but scaled up to reach in", edge + Vec3(6, 0, 0), 10, true},
      {"beside the camera", {0, 0, -10}, 1, true},
  };
  for (const Case& c : cases) {
    MeshRenderer& m = shape(c.what, 0);
    m.mesh = PrimitiveMesh::Box;
    m.object().transform().localPosition = c.at;
    m.object().transform().localScale = Vec3(c.scale);
    EXPECT_EQ(frustum.mayShow(m), c.shown) << c.what;
  }
}

TEST(MeshTest, EveryPrimitiveIsClosedOutwardAndUnitSized) {
  struct Case {
    PrimitiveMesh mesh;
    Vec3 extent;
  };
  // Extents are the full size along x, y and z. Capsule and cylinder are 2 tall, the hexagon is
  // sqrt(3)/2 = 0.866 across its flat sides, and the plane has no height.
  const Case cases[] = {
      {PrimitiveMesh::Box, {1, 1, 1}},           {PrimitiveMesh::Sphere, {1, 1, 1}},
      {PrimitiveMesh::Capsule, {1, 2, 1}},       {PrimitiveMesh::Cylinder, {1, 2, 1}},
      {PrimitiveMesh::HexPrism, {1, 1, 0.866f}}, {PrimitiveMesh::Plane, {1, 0, 1}},
      {PrimitiveMesh::TriPrism, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const MeshData d = buildMesh(c.mesh);
    ASSERT_FALSE(d.indices.empty());
    ASSERT_EQ(d.positions.size(), d.normals.size());
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : d.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    EXPECT_NEAR(glm::length((hi - lo) - c.extent), 0.0f, 1e-3f) << static_cast<int>(c.mesh);
    // The sum of the two corners is twice the centre, so it is zero when the mesh is centred on
    // the origin.
    EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-3f) << "centred " << static_cast<int>(c.mesh);
    for (std::size_t i = 0; i < d.indices.size(); i += 3) {
      const Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], e = d.positions[d.indices[i + 2]];
      // The order of the three corners decides which way this vector points, and it must agree
      // with the stored normal. A triangle without area gives zero and fails as well.
      const Vec3 face = glm::cross(b - a, e - a);
      ASSERT_GT(glm::dot(face, d.normals[d.indices[i]]), 0.0f) << "winding of " << static_cast<int>(c.mesh);
      // Outward: the face points away from the centre (the plane has none, it faces up).
      if (c.mesh != PrimitiveMesh::Plane) {
        // With the mesh centred on the origin, the triangle's middle is also the direction
        // outward.
        ASSERT_GT(glm::dot(face, (a + b + e) / 3.0f), 0.0f);
      }
    }
  }
}

TEST(QualityTest, HigherLevelsNeverLookWorse) {
  // Comparing each level with the one below it covers the whole range from 0 to 5.
  for (int level = 1; level < 6; ++level) {
    const QualitySettings lo = qualitySettings(level - 1), hi = qualitySettings(level);
    EXPECT_GE(hi.resolutionScale, lo.resolutionScale);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
  }
  EXPECT_EQ(qualitySettings(0).shadowMapSize, 0);
  // Levels outside the range are held at its ends: -3 acts as 0 and 99 as 5.
  EXPECT_EQ(qualitySettings(-3).resolutionScale, qualitySettings(0).resolutionScale);
  EXPECT_EQ(qualitySettings(99).shadowMapSize, qualitySettings(5).shadowMapSize);
}

// A renderer that shades on the CPU is known by its name, and gets at most half the 3D
// resolution and no shadows whatever level was chosen; a lower level stays as low.
TEST(QualityTest, ASoftwareRendererIsKnownAndServedCheaply) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Gallium 0.4 on SWR"})
    EXPECT_TRUE(isSoftwareRenderer(name)) << name;
  // The element type is written out because string literals and nullptr do not deduce to one type.
  // An empty or missing name must count as a hardware renderer, and the message avoids streaming
  // the null pointer.
  for (const char* name : std::initializer_list<const char*>{"AMD Radeon RX 6600 (radeonsi, navi23)",
                                                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", "", nullptr})
    EXPECT_FALSE(isSoftwareRenderer(name)) << (name ? name : "no name");
  for (int level = 0; level < 6; ++level) {
    const QualitySettings q = forSoftwareRenderer(qualitySettings(level));
    EXPECT_LE(q.resolutionScale, 0.5f) << level;
    // Half is a ceiling and not a fixed value: a level at 1.0 would come down to 0.5, while one
    // already at 0.4 would stay there.
    EXPECT_EQ(q.resolutionScale, std::min(0.5f, qualitySettings(level).resolutionScale)) << level;
    EXPECT_EQ(q.shadowMapSize, 0) << level;
    EXPECT_FALSE(q.softShadows) << level;
  }
}

}  // namespace
}  // namespace party
