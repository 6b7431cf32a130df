/*
 * Checks how stick input becomes turning, animation and velocity of a character. The fixture wires
 * an on-screen stick to slot 1's axes and a character that reads them through JoyScript. Some
 * tests call Movimento with a vector directly, which isolates the arithmetic; the others set the
 * stick or add a recorded source and run frames, so that input, camera and physics take part as
 * well. Turn amounts are in radians and the forward amount is the part of the input along the
 * character's facing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/MovimentoPg.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/input/Input.h"
#include "platform/input/RecordedAxes.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

constexpr float kPi = 3.14159265f;

class MovimentoPgTest : public test::AppFixture {
 protected:
  MovimentoPgTest() {
    auto& renderer = app().add<Renderer>();
    input = &app().add<Input>();
    // The UI service is given the renderer and the input, so both have to be added before it.
    app().add<UiService>(renderer, *input);
    app().add<PhysicsWorld>();
    app().add<AnimationSystem>();
    SceneObject& canvas = scene().create("Canvas");
    canvas.add<Canvas>();
    UIRect::stretch(canvas);
    SceneObject& stick = scene().create("Joystick", &canvas);
    stick.add<UIRect>(glm::vec2(0.2f, 0.8f), glm::vec2(0.0f), glm::vec2(200.0f));
    joystick = &stick.add<VirtualJoystick>("Horizontal1", "Vertical1");
    avatar = &scene().create("Pg");
    avatar->add<RigidBody>(1.0f).setUseGravity(false);
    avatar->add<CapsuleCollider>(0.35f, 1.6f);
    avatar->add<AnimationController>();
    move = &avatar->add<MovimentoPg>();
    move->JoyScript = StickAxes::ofSlot(1);
    frames(1);
  }

  Input* input = nullptr;
  VirtualJoystick* joystick = nullptr;
  SceneObject* avatar = nullptr;
  MovimentoPg* move = nullptr;
};

TEST_F(MovimentoPgTest, TurnAndForwardAmountsFromTheInput) {
  struct Case {
    const char* what;
    Vec3 muovi;
    float rotation, forward;
  };
  const float diag = std::sqrt(0.5f);
  // The diagonal (1, 0, 1) has length 1.414 and is scaled to (0.707, 0, 0.707): 45 degrees of turn
  // and 0.707 forward. The half push stays 0.5, so short inputs are not stretched.
  for (const Case& c : {Case{"rest", Vec3(0), 0, 0}, Case{"diagonal, clamped to length 1", Vec3(1, 0, 1), kPi / 4, diag},
                        Case{"straight ahead", Vec3(0, 0, 0.5f), 0, 0.5f}, Case{"to the right", Vec3(1, 0, 0), kPi / 2, 0}}) {
    // Amounts are relative to the facing and the call itself turns the character, so each case
    // starts from the same orientation.
    avatar->transform().localRotation = Quat(1, 0, 0, 0);
    const Quat before = avatar->transform().rotation();
    move->Movimento(c.muovi);
    EXPECT_NEAR(move->ValoreRotazione, c.rotation, 1e-5) << c.what;
    EXPECT_NEAR(move->ValoreSpostamentoAvanti, c.forward, 1e-5) << c.what;
    if (c.rotation == 0) {
      // A quaternion and its negative are the same rotation, hence the absolute value.
      EXPECT_NEAR(std::abs(glm::dot(before, avatar->transform().rotation())), 1.0f, 1e-6) << c.what;
    }
  }
  EXPECT_EQ(avatar->get<AnimationController>()->speed(), 1.0f) << "no input: playback speed 1";
}

TEST_F(MovimentoPgTest, InputFromBehindTurnsAtTheStandingRate) {
  avatar->transform().localRotation = Quat(1, 0, 0, 0);
  move->VelAnimazione = 1.3f;
  move->Movimento(Vec3(0, 0, -1));
  // Straight behind is half a turn either way, so the sign is left open.
  EXPECT_NEAR(std::abs(move->ValoreRotazione), kPi, 1e-5);
  EXPECT_NEAR(move->ValoreSpostamentoAvanti, -1.0f, 1e-5);
  // 180 x pi "degrees" per second over one frame.
  const float expected = 180.0f * kPi * app().time().deltaTime();
  const float turned = glm::degrees(glm::angle(avatar->transform().rotation()));
  EXPECT_NEAR(turned, std::fmod(expected, 360.0f), 0.05f);
  EXPECT_FLOAT_EQ(avatar->get<AnimationController>()->speed(), 1.3f);
}

TEST_F(MovimentoPgTest, ACameraLookingStraightDownGivesNoForwardMotion) {
  SceneObject& cam = scene().create("Cam");
  // Looking straight down, the camera's forward has no horizontal part. Normalising that zero
  // vector would give NaN, so an exact zero is expected instead.
  cam.transform().localRotation = eulerDegrees(90, 0, 0);
  move->PosCam = &cam.add<Camera>();
  input->setStick({0.0f, 1.0f});
  frames(3);
  EXPECT_NEAR(glm::length(move->MovCamera), 0.0f, 1e-5);
  EXPECT_EQ(move->PosCamFrontale, Vec3(0.0f));
  // Tilted steeply but not straight down, the flattened forward still has length 1.
  cam.transform().localRotation = eulerDegrees(80, 0, 0);
  frames(3);
  EXPECT_NEAR(glm::length(move->PosCamFrontale), 1.0f, 1e-5);
  EXPECT_NEAR(glm::length(move->MovCamera), 1.0f, 1e-3);
}

TEST_F(MovimentoPgTest, RootMotionBecomesHorizontalVelocity) {
  auto graph = std::make_shared<AnimationGraph>();
  graph->parameters = {{"Avanti", ParameterType::Float}};
  AnimationState run{"Corsa", 1.0f, true};
  // The blend moves the root 4 units a second along z at full "Avanti"; times a VelMovimento of
  // 1.5 this gives the 6 checked below.
  run.blend = {RootBlend{"Avanti", Vec3(0, 0, 4), 0}};
  graph->states = {run};
  SceneObject& runner = scene().create("Runner");
  auto& body = runner.add<RigidBody>(1.0f);
  body.setUseGravity(false);
  runner.add<CapsuleCollider>(0.35f, 1.6f);
  auto& anim = runner.add<AnimationController>(graph);
  auto& m = runner.add<MovimentoPg>();
  m.JoyScript = StickAxes::ofSlot(1);
  m.VelMovimento = 1.5f;
  input->setStick({0.0f, 1.0f});
  // The parameter is damped, so it needs this second to come within 0.01 of 1.
  frames(60);
  EXPECT_NEAR(anim.getFloat("Avanti"), 1.0f, 0.01f) << "damped towards full forward input";
  EXPECT_NEAR(body.velocity().z, 6.0f, 0.1f) << "root speed times VelMovimento";
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-4);
}

TEST_F(MovimentoPgTest, ReadsItsOwnSlotsAxesWhoeverFeedsThem) {
  SceneObject& other = scene().create("Pg2");
  other.add<RigidBody>(1.0f).setUseGravity(false);
  auto& second = other.add<MovimentoPg>();
  second.JoyScript = StickAxes::ofSlot(2);
  // A recording takes slot 1's axes from the on-screen stick while it plays, then lets them go.
  RecordedAxes recording(StickAxes::ofSlot(1));
  // The recording pushes right and the stick forward, so the direction of movement tells which one
  // is being read.
  recording.hold({1.0f, 0.0f}, 3);
  input->addSource(recording);
  input->setStick({0.0f, 1.0f});
  frames(2);
  EXPECT_NEAR(move->MovCamera.x, 1.0f, 1e-5) << "the recording, not the stick";
  EXPECT_NEAR(move->MovCamera.z, 0.0f, 1e-5);
  EXPECT_EQ(second.MovCamera, Vec3(0.0f)) << "nobody publishes slot 2";
  frames(3);
  ASSERT_TRUE(recording.finished());
  // Switching the stick off and on makes it take the axes again after the recording has let them
  // go.
  joystick->setEnabled(false);
  joystick->setEnabled(true);
  frames(2);
  EXPECT_NEAR(move->MovCamera.z, 1.0f, 1e-5) << "the stick has its axes back";
  EXPECT_EQ(second.MovCamera, Vec3(0.0f));
  // The recording is a local object while the input lives in the application, so it is taken out
  // before it goes out of scope.
  input->removeSource(recording);
}

}  // namespace
}  // namespace party
