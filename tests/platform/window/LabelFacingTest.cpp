#include <gtest/gtest.h>

#include "content/objects/FaceCamera.h"
#include "content/replay/ReplayCamera.h"
#include "tests/platform/window/GlFixture.h"

namespace party {
namespace {

// Drawn off-screen: a name label seen from the follow view and from a level's far camera on
// either side of the arena reads left to right, as an "L" does with its upright on the left.
class LabelFacing : public test::GlFixture {
 protected:
  LabelFacing() {
    cube->setEnabled(false);
    label = &scene().create("Nome");
    label->add<TextMesh>("L", colors::white).characterSize = 3.0f;  // large enough to measure from afar
  }
  void lookFrom(float pitch, float yaw, float distance) {
    const Quat turn = eulerDegrees(pitch, yaw, 0);
    camera->object().transform().localRotation = turn;
    camera->object().transform().localPosition = label->transform().position() - turn * Vec3(0, 0, 1) * distance;
  }
  // White pixels left and right of the middle of the ink.
  std::pair<int, int> inkHalves() {
    int minX = 1 << 20, maxX = -1;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x)
        if (ink(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
    int left = 0, right = 0;
    const int mid = (minX + maxX) / 2;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x)
        if (ink(x, y)) (x <= mid ? left : right) += 1;
    return {left, right};
  }
  bool ink(int x, int y) const {
    const glm::ivec3 p = pixel(x, y);
    return p.r > 100;  // the background has no red; the far view's small glyph is blended
  }
  // Draws a frame and measures which way the "L" reads.
  void expectReads(bool leftToRight) {
    frames(2);
    const auto [left, right] = inkHalves();
    EXPECT_GT(left + right, 20) << "the label is on screen";
    if (leftToRight)
      EXPECT_GT(left, right * 3 / 2) << "the upright on the left";
    else
      EXPECT_GT(right, left * 3 / 2) << "mirrored: the upright on the right";
  }
  // The replay's own camera, on a background the measure does not take for ink.
  Camera& replayCamera() {
    Camera& replay = content::makeReplayCamera(scene());
    replay.background = colors::blue;
    return replay;
  }
  SceneObject* label = nullptr;
};

TEST_F(LabelFacing, ReadsLeftToRightFromTheFollowAndTheFarViews) {
  label->add<content::FaceCamera>();
  struct View {
    const char* name;
    float pitch, yaw, distance;
  };
  for (const View& v : {View{"follow", 15, 0, 6}, View{"far", 62, 0, 20}, View{"far, other side", 62, 180, 20},
                        View{"follow, turned", 15, 120, 6}}) {
    SCOPED_TRACE(v.name);
    lookFrom(v.pitch, v.yaw, v.distance);
    expectReads(true);
  }
}

// Without the turn, the label seen from behind is mirrored: the measure tells the two apart.
TEST_F(LabelFacing, AnUnturnedLabelSeenFromBehindReadsMirrored) {
  lookFrom(15, 180, 6);
  expectReads(false);
}

// The replay's own view draws over the game's: a label reads left to right there, whether it
// follows a player or looks freely, while the game's own camera looks from the other side.
TEST_F(LabelFacing, ReadsLeftToRightInTheReplaysOwnView) {
  label->add<content::FaceCamera>();
  lookFrom(15, 180, 6);  // the recorded player's view, behind the label
  Camera& replay = replayCamera();
  struct View {
    const char* name;
    void (*place)(Transform&);
  };
  for (const View& v : {View{"following a player", [](Transform& t) { content::followFromBehind(t, Vec3(0, -2, 0)); }},
                        View{"free", [](Transform& t) { content::lookFreely(t, Vec3(0, 8, -12), 35, 0); }},
                        View{"free, turned", [](Transform& t) { content::lookFreely(t, Vec3(9, 5, 5), 20, 240); }}}) {
    SCOPED_TRACE(v.name);
    v.place(replay.object().transform());
    expectReads(true);
  }
}

// Turned to the game's own camera instead, the same label reads mirrored in the replay's view.
TEST_F(LabelFacing, ALabelTurnedToTheGamesCameraReadsMirroredInTheReplaysView) {
  lookFrom(15, 180, 6);
  label->transform().setRotation(camera->object().transform().rotation());
  content::followFromBehind(replayCamera().object().transform(), Vec3(0, -2, 0));
  expectReads(false);
}

}  // namespace
}  // namespace party
