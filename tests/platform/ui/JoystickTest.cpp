/*
 * Drives an on-screen joystick by mouse script and by keyboard, and reads the result from the
 * input's named axes. The stick registers its two axis names and withdraws them when it is
 * removed. The tests read the axes after frames have run, since that is when values are published.
 */
#include <gtest/gtest.h>

#include "platform/ui/VirtualJoystick.h"
#include "tests/platform/ui/UiFixture.h"

namespace party {
namespace {

class Joystick : public test::UiFixture {
 protected:
  Joystick() { stick = &make(); }
  VirtualJoystick& make() {
    SceneObject& o = box("Joystick", {200, 500}, {200, 200});
    auto& j = o.add<VirtualJoystick>("Horizontal1", "Vertical1");
    frames(1);
    return j;
  }
  float h() const { return input->axes().value("Horizontal1"); }
  float v() const { return input->axes().value("Vertical1"); }
  VirtualJoystick* stick = nullptr;
};

TEST_F(Joystick, DraggingPublishesBothAxesUpPositiveAndReleaseCentres) {
  // The stick is 200 wide, so its reach is 100 and a 50 pixel move gives 0.5. Screen y grows
  // downwards, so moving from 500 to 450 counts as up, positive.
  mouse.press({200, 500}).drag({250, 450});  // half of the reach right, half up
  play();
  EXPECT_NEAR(h(), 0.5f, 1e-4f);
  EXPECT_NEAR(v(), 0.5f, 1e-4f);
  // 700 pixels to the right is far past the reach, and the axis stops at 1.
  mouse.drag({900, 500});
  play();
  EXPECT_NEAR(h(), 1.0f, 1e-4f);
  EXPECT_NEAR(v(), 0.0f, 1e-4f);
  mouse.release({900, 500}).frame();
  play();
  EXPECT_EQ(h(), 0.0f);
}

TEST_F(Joystick, KeyboardDrivesTheAxesWhileNoFingerHoldsIt) {
  input->keyDown(Key::Up);
  frames(1);
  EXPECT_EQ(v(), 1.0f);
  input->keyUp(Key::Up);
  frames(1);
  EXPECT_EQ(v(), 0.0f);
}

TEST_F(Joystick, RemovedStickWithdrawsItsNamesAndANewOneRegistersThem) {
  EXPECT_TRUE(input->axes().registered("Horizontal1"));
  scene().remove(stick->object());
  frames(1);
  EXPECT_FALSE(input->axes().registered("Horizontal1"));

  make();
  input->keyDown(Key::Right);
  frames(1);
  EXPECT_EQ(h(), 1.0f);
}

TEST_F(Joystick, WithdrawnNamesStayWithdrawnWhileTheOldStickLives) {
  input->axes().unregisterAxis("Horizontal1");
  input->keyDown(Key::Right);
  frames(1);
  // The living stick must not register its name again on its next frame, even with a key held.
  EXPECT_FALSE(input->axes().registered("Horizontal1"));
  EXPECT_EQ(h(), 0.0f);
}

TEST_F(Joystick, HiddenBaseNeitherDrawsNorTakesTheFinger) {
  stick->object().get<UIImage>()->setEnabled(false);
  mouse.press({200, 500}).drag({300, 500});
  play();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(h(), 0.0f);
}

}  // namespace
}  // namespace party
