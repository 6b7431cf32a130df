/*
 * Draws frames in an off-screen window and compares single pixels with the expected colours. The
 * fixture puts a red box in the middle of a 320 by 180 picture with blue around it. Pixels come
 * from the last kept frame, so each change to the scene needs frames() before it can be seen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "tests/platform/window/GlFixture.h"

namespace party {
namespace {

using Gl = test::GlFixture;

TEST_F(Gl, DrawsTheShapeOverTheBackgroundAtTheWindowSize) {
  frames(1);
  EXPECT_EQ(services.gl->lastFrame().width, 320);
  EXPECT_EQ(services.gl->lastFrame().height, 180);
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0));
  EXPECT_EQ(pixel(2, 2), glm::ivec3(0, 0, 255));
}

TEST_F(Gl, MaskedLayersAndDisabledRenderersLeaveTheBackground) {
  // -1025 has every bit set except bit 10, the box's layer, since -1 minus 1024 clears just that
  // one. -1 below shows all layers again.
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
  // The exact shades are left open: above 40 means that neither face falls to black.
  EXPECT_GT(a.r, 40);
  EXPECT_GT(b.r, 40);
}

TEST_F(Gl, LowQualityStillFillsTheWholeWindow) {
  app().device().setQualityLevel(0);
  frames(1);
  EXPECT_EQ(services.gl->lastFrame().width, 320);
  EXPECT_EQ(centre(), glm::ivec3(255, 0, 0));
  // A point next to the far corner shows that the picture reaches it and does not fill only a
  // part.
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
  // With the reference size equal to the window, one canvas unit is one pixel. The 20 by 20 image
  // then spans y from 80 to 100, and 76 lies just outside it.
  canvas.add<Canvas>().referenceSize = glm::vec2(320, 180);
  SceneObject& img = scene().create("Img", &canvas);
  img.add<UIRect>(glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(20, 20));
  img.add<UIImage>(colors::green);
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(0, 255, 0));
  EXPECT_EQ(pixel(160, 76), glm::ivec3(255, 0, 0));  // the box around it
}

TEST_F(Gl, RawImageShowsItsPixelsAndFollowsNewVersions) {
  auto image = std::make_shared<Image>(Image{2, 2, std::vector<std::uint8_t>(16, 0), 1});
  for (std::size_t i = 1; i < 16; i += 4) image->rgba[i] = image->rgba[i + 2] = 255;  // green, opaque
  SceneObject& canvas = scene().create("Canvas");
  canvas.add<Canvas>().referenceSize = glm::vec2(320, 180);
  SceneObject& o = scene().create("Raw", &canvas);
  UIRect::stretch(o);
  o.add<RawImage>(image);
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(0, 255, 0));
  for (std::size_t i = 0; i < 16; i += 4) image->rgba[i] = 255;
  // The image is edited in place and its pointer stays the same, so the raised version is what
  // marks the pixels as new.
  ++image->version;
  frames(1);
  EXPECT_EQ(centre(), glm::ivec3(255, 255, 0));
}

}  // namespace
}  // namespace party
