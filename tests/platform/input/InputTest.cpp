/*
 * Checks touches, keys and virtual axes one frame at a time. Events only gather until pollInput
 * turns them into the state for that frame, so the number of polls between an event and a check is
 * part of what is tested. The touch tests mostly play a RecordedInput script through Frames, while
 * the key tests feed Input directly. The axis tests need no frames, because a write to a
 * VirtualAxes handle can be read back at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/RecordedInput.h"

namespace party {
namespace {

using P = TouchPhase;

// Input on its own: one pollInput is one frame's input step.
struct Frames {
  Input input;
  RecordedInput script;
  Frames() { input.addSource(script); }
  // Runs the script to its end, noting touch count and first phase after each frame.
  std::vector<std::pair<int, P>> run() {
    std::vector<std::pair<int, P>> seen;
    while (!script.finished()) {
      input.pollInput();
      // With no touch down there is no touch(0) to read, so Cancelled fills the place and {0,
      // Cancelled} means an empty frame.
      seen.emplace_back(input.touchCount(), input.touchCount() ? input.touch(0).phase : P::Cancelled);
    }
    return seen;
  }
};

TEST(Touches, MouseSequenceGoesThroughEveryPhase) {
  Frames f;
  // Each scripted step takes one frame, which gives seven steps and seven results. The second drag
  // goes to the same point as the first, so it reads as Stationary and not Moved.
  f.script.press({10, 10}).frame().drag({30, 10}).drag({30, 10}).frame().release({40, 12}).frame();
  const std::vector<std::pair<int, P>> expected{{1, P::Began},      {1, P::Stationary}, {1, P::Moved},
                                                {1, P::Stationary}, {1, P::Stationary}, {1, P::Ended},
                                                {0, P::Cancelled}};
  EXPECT_EQ(f.run(), expected);
}

TEST(Touches, PositionAndStartFollowTheFinger) {
  Frames f;
  f.script.press({10, 20}).drag({50, 60});
  f.run();
  EXPECT_EQ(f.input.touch(0).position, glm::vec2(50, 60));
  // The start stays at the press while position follows the drag.
  EXPECT_EQ(f.input.touch(0).startPosition, glm::vec2(10, 20));
}

TEST(Touches, TapWithinOneFrameStillBeginsThenEnds) {
  Frames f;
  // Both events fall in one frame. Began is reported first and Ended is held over to the next
  // poll, so code that looks for either phase does not miss the tap.
  f.script.frame([](Input& in) {
    in.touchDown(0, {5, 5});
    in.touchUp(0, {5, 5});
  });
  f.script.frame().frame();
  const std::vector<std::pair<int, P>> expected{{1, P::Began}, {1, P::Ended}, {0, P::Cancelled}};
  EXPECT_EQ(f.run(), expected);
}

TEST(Touches, SecondFingerCountsAndCancelEndsOnlyItsTouch) {
  Frames f;
  f.script.press({10, 10});
  f.script.frame([](Input& in) { in.touchDown(7, {200, 10}); });
  f.run();
  ASSERT_EQ(f.input.touchCount(), 2);
  // The argument of touch() is a place in the list of current touches, while finger is the
  // identifier the event carried.
  EXPECT_EQ(f.input.touch(1).finger, 7);
  EXPECT_EQ(f.input.touch(1).phase, P::Began);

  f.input.touchCancel(7);
  f.input.pollInput();
  EXPECT_EQ(f.input.touch(0).phase, P::Stationary);
  // A cancelled touch stays in the list for one poll so that its end can be seen, and the next
  // poll drops it. The first finger is unaffected.
  EXPECT_EQ(f.input.touch(1).phase, P::Cancelled);
  f.input.pollInput();
  EXPECT_EQ(f.input.touchCount(), 1);
}

TEST(Touches, EventsForUnknownFingersAreIgnored) {
  Input in;
  in.touchMove(3, {1, 1});
  in.touchUp(3, {1, 1});
  in.touchCancel(3);
  in.pollInput();
  // A move, release or cancel must not create a touch when no touchDown came before it.
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Keys, BackKeyIsHeldUntilReleasedAndAQuickPressLastsOneFrame) {
  Input in;
  in.keyDown(Key::Back);
  in.pollInput();
  EXPECT_TRUE(in.backKeyHeld());
  EXPECT_TRUE(in.keyPressed(Key::Back));
  in.pollInput();
  EXPECT_TRUE(in.backKeyHeld());
  // keyPressed is true only for the poll that first sees the key down, while backKeyHeld lasts
  // until the release.
  EXPECT_FALSE(in.keyPressed(Key::Back));
  in.keyUp(Key::Back);
  in.pollInput();
  EXPECT_FALSE(in.backKeyHeld());

  in.keyDown(Key::Back);
  // Press and release arrive before the same poll, yet the key counts as held for that one frame.
  in.keyUp(Key::Back);
  in.pollInput();
  EXPECT_TRUE(in.backKeyHeld());
  in.pollInput();
  EXPECT_FALSE(in.backKeyHeld());
}

TEST(Keys, DirectionCombinesKeysAndStickWithinLengthOne) {
  Input in;
  in.keyDown(Key::Up);
  in.keyDown(Key::Right);
  in.pollInput();
  // Two perpendicular keys would give (1, 1), of length 1.414, so the direction is scaled to
  // 0.7071 on both axes. Up is positive y.
  EXPECT_NEAR(in.direction().x, 0.7071f, 1e-3f);
  EXPECT_NEAR(in.direction().y, 0.7071f, 1e-3f);

  in.keyUp(Key::Up);
  in.keyUp(Key::Right);
  in.setStick({-0.5f, 0.0f});
  in.pollInput();
  // A half-tilted stick keeps its length: directions are limited to one, not stretched to it.
  EXPECT_EQ(in.direction(), glm::vec2(-0.5f, 0.0f));

  in.keyDown(Key::Left);
  in.pollInput();
  // The key and the half-tilted stick point the same way, and the result still stops at length
  // one.
  EXPECT_EQ(in.direction(), glm::vec2(-1.0f, 0.0f));
}

TEST(VirtualAxesTest, RegisterReadUnregisterAndRegisterAgain) {
  VirtualAxes axes;
  EXPECT_FALSE(axes.registered("Horizontal1"));
  // An unregistered name reads as zero, so a reader need not check for it first.
  EXPECT_EQ(axes.value("Horizontal1"), 0.0f);

  AxisHandle h = axes.registerAxis("Horizontal1");
  axes.set(h, 0.25f);
  EXPECT_TRUE(axes.registered("Horizontal1"));
  EXPECT_EQ(axes.value("Horizontal1"), 0.25f);
  axes.set(h, 3.0f);
  // Values above one are limited when written through the handle.
  EXPECT_EQ(axes.value("Horizontal1"), 1.0f);

  axes.unregisterAxis("Horizontal1");
  EXPECT_FALSE(axes.registered("Horizontal1"));
  axes.set(h, 0.5f);  // the withdrawn joystick can no longer write
  EXPECT_EQ(axes.value("Horizontal1"), 0.0f);

  AxisHandle again = axes.registerAxis("Horizontal1");
  axes.set(again, -0.5f);
  EXPECT_EQ(axes.value("Horizontal1"), -0.5f);
  axes.unregisterAxis("Missing");  // harmless
}

TEST(VirtualAxesTest, NewcomerTakesANameAndTheOldHolderCannotReleaseIt) {
  VirtualAxes axes;
  AxisHandle old = axes.registerAxis("Vertical2");
  // Registering a taken name starts it again at zero and cuts off the earlier handle, whose write
  // on the next line has no effect.
  AxisHandle fresh = axes.registerAxis("Vertical2");
  axes.set(old, 1.0f);
  EXPECT_EQ(axes.value("Vertical2"), 0.0f);
  axes.set(fresh, 0.75f);
  // Unlike unregisterAxis, which goes by name, release acts only if the handle still holds the
  // name. A joystick torn down late therefore cannot remove its successor.
  axes.release(old);
  EXPECT_TRUE(axes.registered("Vertical2"));
  EXPECT_EQ(axes.value("Vertical2"), 0.75f);
  axes.release(fresh);
  EXPECT_FALSE(axes.registered("Vertical2"));
}

}  // namespace
}  // namespace party
