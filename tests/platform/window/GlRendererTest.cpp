#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/window/ClientServices.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// A real window and OpenGL context on SDL's off-screen driver (Mesa), so no display is needed.
class Gl : public test::AppFixture {
 protected:
  Gl() : services(open(app())) {
    camera = &scene().create("Camera").add<Camera>();
    camera->main = true;
    camera->background = colors::blue;
    camera->object().transform().localPosition = Vec3(0, 0, -10);
    SceneObject& box = scene().create("Box");
    box.setLayer(10);
    box.transform().localScale = Vec3(3);
    cube = &box.add<MeshRenderer>(PrimitiveMesh::Box, makeMaterial("Red", colors::red, false));
  }
  static ClientServices open(App& app) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ClientServices s = makeClientServices(app, false, WindowOptions{"test", {320, 180}, false});
    check(s.gl != nullptr, "an off-screen OpenGL 3.3 context opens (Mesa)");
    s.gl->keepFrames(true);
    return s;
  }
  // The colour drawn at a point of the last frame, 0..255.
  glm::ivec3 pixel(int x, int y) const {
    const Image& f = services.gl->lastFrame();
    const auto* p = &f.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  glm::ivec3 centre() const { return pixel(160, 90); }

  ClientServices services;
  Camera* camera = nullptr;
  MeshRenderer* cube = nullptr;
};

TEST_F(Gl, DrawsTheShapeOverTheBackgroundAtTheWindowSize) {
  frames(1);
  EXPECT_EQ(services.gl->lastFrame().width, 320);
  EXPECT_EQ(services.gl->lastFrame().height, 180);
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0));
  EXPECT_EQ(pixel(2, 2), glm::ivec3(0, 0, 255));
}

TEST_F(Gl, MaskedLayersAndDisabledRenderersLeaveTheBackground) {
  camera->cullingMask = -1025;
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(0, 0, 255));
  camera->cullingMask = -1;
  cube->setEnabled(false);
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(0, 0, 255));
  cube->setEnabled(true);
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0));
}

TEST_F(Gl, LitFacesDifferByTheirTurnToTheSun) {
  cube->material = makeMaterial("Lit", colors::white);
  cube->object().transform().localRotation = eulerDegrees(30, 40, 0);
  scene().create("Sun").add<Light>().object().transform().localRotation = eulerDegrees(50, -30, 0);
  frames(1);
  const glm::ivec3 a = pixel(150, 70), b = pixel(175, 110);
  EXPECT_NE(a, b);
  EXPECT_GT(a.r, 40);
  EXPECT_GT(b.r, 40);
}

TEST_F(Gl, LowQualityStillFillsTheWholeWindow) {
  app().device().setQualityLevel(0);
  frames(1);
  EXPECT_EQ(services.gl->lastFrame().width, 320);
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0));
  EXPECT_EQ(pixel(318, 178), glm::ivec3(0, 0, 255));
}

TEST_F(Gl, WorldTextIsDrawnInFrontOfTheCamera) {
  cube->setEnabled(false);
  SceneObject& label = scene().create("Label");
  label.transform().localPosition = Vec3(0, 0, -5);
  label.add<TextMesh>("+4", colors::white).characterSize = 2.0f;
  frames(1);
  int white = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 120; x < 200; ++x) white += pixel(x, y) == glm::ivec3(255, 255, 255);
  EXPECT_GT(white, 50);
}

TEST_F(Gl, InterfaceIsDrawnOverTheWorld) {
  SceneObject& canvas = scene().create("Canvas");
  canvas.add<Canvas>().referenceSize = glm::vec2(320, 180);
  SceneObject& img = scene().create("Img", &canvas);
  img.add<UIRect>(glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(20, 20));
  img.add<UIImage>(colors::green);
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(0, 255, 0));
  EXPECT_EQ(pixel(160, 76), glm::ivec3(255, 0, 0));  // the box around it
}

}  // namespace
}  // namespace party
