/*
 * Runs small animation graphs in an app with an AnimationSystem and checks the current state, the
 * root motion handed over and the way parameters change. Root motion reaches components through
 * OnRootMotion, where they read the deltas from the controller on their own object; RootRecorder
 * sums them and Runner turns them into a velocity. Transitions are taken while a frame runs, so
 * tests set parameters, run frames and then look, whereas play changes the state at once. Expected
 * distances and turns are a rate times the frames run at sixty a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Damping.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// Records what every root-motion evaluation handed over.
struct RootRecorder : Component {
  Vec3 travelled{0.0f};
  float turnedDegrees = 0.0f;
  int calls = 0;
  void OnRootMotion() override {
    auto* anim = object().get<AnimationController>();
    travelled += anim->deltaPosition();
    // glm::angle carries no direction, so the sign is taken from the axis: one that points down in
    // y counts as a negative turn. A turn of -0.75 degrees in a frame comes back as 0.75 about -y
    // and is added as -0.75.
    turnedDegrees +=
        glm::degrees(glm::angle(anim->deltaRotation())) * (glm::axis(anim->deltaRotation()).y < 0 ? -1.0f : 1.0f);
    ++calls;
  }
};

// A running avatar in small: idle or running by "Corsa", forward speed blended by "Avanti",
// turn rate by "Ruota", and one-shot cheer and sulk states that go back to idle.
std::shared_ptr<const AnimationGraph> avatarGraph() {
  auto g = std::make_shared<AnimationGraph>();
  g->parameters = {{"Corsa", ParameterType::Bool},
                   {"Avanti", ParameterType::Float},
                   {"Ruota", ParameterType::Float},
                   {"Vittoria", ParameterType::Trigger},
                   {"Sconfitta", ParameterType::Trigger}};
  AnimationState idle{.name = "Idle"};
  // A blend entry gives the motion for its parameter at 1, scaled by the value it has. "Avanti" at
  // 0.5 moves 1.5 units a second along z, and "Ruota" at -0.5 turns by -45 degrees a second.
  AnimationState run{.name = "Corsa", .length = 0.8f, .blend = {{"Avanti", Vec3(0, 0, 3)}, {"Ruota", Vec3(0), 90.0f}}};
  AnimationState cheer{.name = "Vittoria", .length = 1.5f, .loop = false, .rootVelocity = Vec3(0, 0, 1)};
  AnimationState sulk{.name = "Sconfitta", .length = 2.0f, .loop = false};
  g->states = {idle, run, cheer, sulk};
  using K = Condition::Kind;
  // An empty source name ties a transition to no particular state, so a trigger can break into
  // running. The trailing true marks a transition that waits for its state's end, which is why the
  // last two need no condition.
  g->transitions = {
      {"", "Vittoria", {{K::Trigger, "Vittoria"}}},
      {"", "Sconfitta", {{K::Trigger, "Sconfitta"}}},
      {"Idle", "Corsa", {{K::True, "Corsa"}}},
      {"Corsa", "Idle", {{K::False, "Corsa"}}},
      {"Vittoria", "Idle", {}, true},
      {"Sconfitta", "Idle", {}, true},
  };
  return g;
}

class AnimationTest : public test::AppFixture {
 protected:
  AnimationTest() { app().add<AnimationSystem>(); }

  AnimationController& avatar(SceneObject*& out) {
    // The object is passed out as well because tests need its recorder and transform besides the
    // controller.
    out = &scene().create("Pg1");
    auto& anim = out->add<AnimationController>(avatarGraph());
    out->add<RootRecorder>();
    return anim;
  }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(AnimationTest, BoolChoosesStateAndTriggersPlayOneShotThenReturn) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  frames(1);
  EXPECT_TRUE(anim.isInState("Idle"));
  anim.setBool("Corsa", true);
  frames(1);
  EXPECT_TRUE(anim.isInState("Corsa"));

  anim.setTrigger("Vittoria");
  frames(1);
  EXPECT_TRUE(anim.isInState("Vittoria"));
  EXPECT_FALSE(anim.triggerSet("Vittoria")) << "a transition uses its trigger up";
  // The one-shot state plays its 1.5 s, then goes back; "Corsa" then takes it on to running.
  frames(88);
  // At most 89 of the 90 frames in 1.5 s have passed here. The way back to running leads through
  // "Idle", which is why a few frames are allowed after the end.
  EXPECT_TRUE(anim.isInState("Vittoria"));
  EXPECT_TRUE(framesUntil([&] { return anim.isInState("Corsa"); }, 4));
}

TEST_F(AnimationTest, ResetTriggerCancelsAndUnusedTriggerWaits) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  anim.setEnabled(false);
  frames(1);
  anim.setTrigger("Sconfitta");
  frames(5);
  EXPECT_TRUE(anim.triggerSet("Sconfitta")) << "a disabled controller does not evaluate";
  // The trigger must be cleared before enabling. Left set, it would lead to "Sconfitta" in the
  // frames that follow, instead of staying in "Idle".
  anim.resetTrigger("Sconfitta");
  anim.setEnabled(true);
  frames(2);
  EXPECT_TRUE(anim.isInState("Idle"));
}

TEST_F(AnimationTest, PlayJumpsAndUnknownStateIsLoggedAndIgnored) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  frames(1);
  anim.play("Sconfitta");
  // No frame runs between play and this check, so the jump happens inside the call, and the
  // state's time starts from zero.
  EXPECT_TRUE(anim.isInState("Sconfitta"));
  EXPECT_EQ(anim.stateTime(), 0.0f);
  anim.play("Nessuno");
  EXPECT_TRUE(anim.isInState("Sconfitta"));
  EXPECT_TRUE(logged("Animation state not found: Nessuno"));
}

TEST_F(AnimationTest, RootMotionFollowsBlendAndScalesWithPlaybackSpeed) {
  struct Case {
    float speed, avanti;
    float expectedZ;  // over one second
  };
  // The distance is 3 times "Avanti" times the playback speed over one second: 3 * 0.5 * 1.2 =
  // 1.8. A playback speed of 0 is allowed and gives no motion.
  for (const Case c :
       {Case{1.0f, 1.0f, 3.0f}, Case{2.0f, 1.0f, 6.0f}, Case{1.2f, 0.5f, 1.8f}, Case{0.0f, 1.0f, 0.0f}}) {
    SceneObject* o = nullptr;
    auto& anim = avatar(o);
    anim.setBool("Corsa", true);
    anim.setFloat("Avanti", c.avanti);
    anim.setSpeed(c.speed);
    frames(1);  // enters "Corsa"
    auto* rec = o->get<RootRecorder>();
    // Drops what the entering frame contributed, so that exactly 60 frames are measured.
    rec->travelled = Vec3(0.0f);
    frames(60);
    EXPECT_NEAR(rec->travelled.z, c.expectedZ, 1e-3f) << "speed " << c.speed << " avanti " << c.avanti;
    EXPECT_NEAR(rec->travelled.x, 0.0f, 1e-5f);
    scene().remove(*o);
  }
}

// The avatar's loop: damped "Avanti" in the physics step, root motion turned into a velocity
// over the frame time. The velocity settles on the clip's speed times the playback speed.
struct Runner : Component {
  float playback = 1.0f;
  Vec3 velocity{0.0f};
  void OnPhysicsStep() override {
    auto* anim = object().get<AnimationController>();
    // Inside a physics step deltaTime is the step time, so the damping advances by 1/50 s here,
    // while OnRootMotion divides by the frame time.
    anim->setFloat("Avanti", 1.0f, 0.1f, app().time().deltaTime());
    anim->setSpeed(playback);
  }
  void OnRootMotion() override {
    const float dt = app().time().deltaTime();
    // A frame without length would divide by zero, so the last velocity is kept then.
    if (dt > 0.0f) velocity = object().get<AnimationController>()->deltaPosition() / dt;
  }
};

TEST_F(AnimationTest, DampedInputAndPlaybackSpeedGiveTheRunningVelocity) {
  for (const float playback : {1.0f, 1.2f, 1.3f}) {
    SceneObject& o = scene().create("Pg1");
    o.add<AnimationController>(avatarGraph()).setBool("Corsa", true);
    auto& runner = o.add<Runner>();
    runner.playback = playback;
    // Three frames are 0.05 s, half the damping time, so "Avanti" has left zero but is still under
    // nine tenths of its target.
    frames(3);
    EXPECT_GT(runner.velocity.z, 0.0f);
    EXPECT_LT(runner.velocity.z, 3.0f * playback * 0.9f) << "still speeding up";
    // One more second is ten damping times, enough for the velocity to settle: at playback 1.2 it
    // ends at 3.6.
    frames(60);
    EXPECT_NEAR(runner.velocity.z, 3.0f * playback, 1e-3f);
    scene().remove(o);
  }
}

TEST_F(AnimationTest, RootMotionIsInWorldSpaceAndTurnsByBlend) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  o->transform().localRotation = eulerDegrees(0, 90, 0);  // facing +x
  anim.setBool("Corsa", true);
  anim.setFloat("Avanti", 1.0f);
  anim.setFloat("Ruota", -0.5f);
  frames(1);
  auto* rec = o->get<RootRecorder>();
  rec->travelled = Vec3(0.0f);
  rec->turnedDegrees = 0.0f;
  frames(30);
  // Half a second at 3 units a second gives 1.5, along world x because the object faces that way.
  // The turn does not bend the path, since nothing here applies deltaRotation to the object.
  EXPECT_NEAR(rec->travelled.x, 1.5f, 1e-3f);
  EXPECT_NEAR(rec->travelled.z, 0.0f, 1e-3f);
  // Half a second at 90 * -0.5 degrees a second gives -22.5.
  EXPECT_NEAR(rec->turnedDegrees, -22.5f, 1e-2f);
  // The call count was not reset with the sums, so it includes the entering frame: 1 + 30.
  EXPECT_EQ(rec->calls, 31);
}

TEST_F(AnimationTest, GraphMayMoveItsObjectItself) {
  // A tile that sinks and turns once its controller is enabled, under a moved parent.
  auto g = std::make_shared<AnimationGraph>();
  g->states = {
      {.name = "Caduta", .length = 0.5f, .loop = false, .rootVelocity = Vec3(0, -2, 0), .rootTurnDegrees = 90}};
  // With this set the graph writes the motion into the object's transform, so the tile needs no
  // OnRootMotion handler.
  g->moveObject = true;
  SceneObject& floor = scene().create("Piano");
  floor.transform().localPosition = Vec3(0, 10, 0);
  SceneObject& tile = scene().create("Esagono", &floor);
  auto& anim = tile.add<AnimationController>(g);
  anim.setEnabled(false);
  frames(5);
  EXPECT_EQ(tile.transform().position(), Vec3(0, 10, 0));
  anim.setEnabled(true);
  // A full second runs, but the state gives motion for its 0.5 s only: 2 * 0.5 = 1 unit down from
  // 10, and 90 * 0.5 = 45 degrees of turn. The state has no way out, so the tile then rests there.
  frames(60);
  EXPECT_NEAR(tile.transform().position().y, 9.0f, 1e-4f);
  EXPECT_NEAR(toEulerDegrees(tile.transform().rotation()).y, 45.0f, 1e-2f);
}

TEST_F(AnimationTest, OneShotRootMotionStopsAtItsEnd) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  frames(1);
  anim.play("Vittoria");
  auto* rec = o->get<RootRecorder>();
  rec->travelled = Vec3(0.0f);
  // 100 frames is past the 1.5 s pass; the state gives at most its own length of motion.
  frames(100);
  EXPECT_TRUE(anim.isInState("Idle"));
  // "Idle" has no motion of its own, so the frames after the pass add nothing to 1.5 s at one unit
  // a second.
  EXPECT_NEAR(rec->travelled.z, 1.5f, 1e-3f);
}

TEST_F(AnimationTest, DisabledControllerHandsNoRootMotionAndRestartsOnEnable) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  frames(1);
  anim.play("Sconfitta");
  anim.setEnabled(false);
  auto* rec = o->get<RootRecorder>();
  // The first frame has already produced a call, so later counts are compared with this one and
  // not with zero.
  const int before = rec->calls;
  frames(10);
  EXPECT_EQ(rec->calls, before);
  anim.setEnabled(true);
  // The restart happens inside setEnabled, before another frame runs, and drops the "Sconfitta"
  // that was playing when the controller was disabled.
  EXPECT_TRUE(anim.isInState("Idle")) << "enabling restarts from the entry state";
  frames(1);
  EXPECT_EQ(rec->calls, before + 1);

  // A state played while hidden, even before the first showing, is where it starts.
  SceneObject& rig = scene().create("CameraUI");
  rig.setActive(false);
  auto& camera = rig.add<AnimationController>(avatarGraph());
  frames(1);
  // The order matters: a state played before hiding is lost on the restart, as above, while one
  // played during hiding replaces the entry state.
  camera.play("Vittoria");
  rig.setActive(true);
  frames(1);
  EXPECT_TRUE(camera.isInState("Vittoria"));
}

TEST(Damping, ConvergesWithoutOvershootAtAnyFrameRate) {
  // The last step, 0.5 s, is five times the damping time. A plain explicit step would swing past
  // the target at that size, so this case guards the damping formula itself.
  for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 0.02f, 0.5f}) {
    // velocity is the damper's memory between calls and must be handed back unchanged each time;
    // zero means starting from rest.
    float value = 0.0f, velocity = 0.0f, last = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += dt) {
      value = dampToward(value, 1.0f, velocity, 0.1f, dt);
      EXPECT_GE(value, last) << "dt " << dt;
      EXPECT_LE(value, 1.0f) << "dt " << dt;
      last = value;
    }
    EXPECT_NEAR(value, 1.0f, 1e-3f) << "ten damping times settle, dt " << dt;
  }
  float value = 0.25f, velocity = 0.0f;
  EXPECT_EQ(dampToward(value, 1.0f, velocity, 0.1f, 0.0f), 0.25f) << "no time, no change";
  // Moving fast toward 1, a new target just ahead is met, not passed.
  for (int i = 0; i < 5; ++i) value = dampToward(value, 1.0f, velocity, 0.1f, 1.0f / 60.0f);
  // The five steps have built up a velocity that would carry the value well beyond 0.001 in one
  // frame. The result lands on the target and the velocity is cleared, so exact comparisons hold.
  const float near = value + 0.001f;
  EXPECT_EQ(dampToward(value, near, velocity, 0.1f, 1.0f / 60.0f), near);
  EXPECT_EQ(velocity, 0.0f);
}

TEST_F(AnimationTest, DampedFloatMovesPartWayPerFrame) {
  SceneObject* o = nullptr;
  auto& anim = avatar(o);
  // A single frame is a sixth of the damping time, so the value moves off zero but stays far from
  // 1.
  anim.setFloat("Avanti", 1.0f, 0.1f, kFrame);
  const float first = anim.getFloat("Avanti");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.2f);
  for (int i = 0; i < 60; ++i) anim.setFloat("Avanti", 1.0f, 0.1f, kFrame);
  EXPECT_NEAR(anim.getFloat("Avanti"), 1.0f, 1e-3f);
  // Setting directly drops the motion: damping back starts from rest.
  anim.setFloat("Avanti", 0.0f);
  anim.setFloat("Avanti", 0.0f, 0.1f, kFrame);
  EXPECT_EQ(anim.getFloat("Avanti"), 0.0f);
}

TEST_F(AnimationTest, PanelShownWeightSlidesTowardItsBool) {
  // Made without a graph, the controller still keeps bools and fades a weight for them. The fade
  // takes 0.25 s, four units a second, so 6 frames give 0.1 * 4 = 0.4.
  auto& panel = scene().create("CameraUI").add<AnimationController>();
  frames(1);
  EXPECT_EQ(panel.shown("Impostazioni"), 0.0f);
  panel.setBool("Impostazioni", true);
  frames(6);  // 0.1 s of the 0.25 s fade
  EXPECT_NEAR(panel.shown("Impostazioni"), 0.4f, 1e-4f);
  // With 26 frames behind it the fade is over, and the weight is held at exactly 1.
  frames(20);
  EXPECT_EQ(panel.shown("Impostazioni"), 1.0f);
  EXPECT_EQ(panel.shown("Shop"), 0.0f) << "other panels stay as they were";
  panel.setBool("Impostazioni", false);
  // Fading out runs at the same rate: 3 frames take 0.05 * 4 = 0.2 off the full weight.
  frames(3);
  EXPECT_NEAR(panel.shown("Impostazioni"), 0.8f, 1e-4f);
}

TEST_F(AnimationTest, SeatIndicatorShownByEnableWithLeaveBool) {
  auto& seat = scene().create("Pg2Trovato").add<AnimationController>();
  seat.setEnabled(false);
  frames(1);
  seat.setBool("Sloggato", true);
  seat.setEnabled(true);
  // Sliding from zero would reach only about 0.07 in one frame, so a weight of 1 shows that the
  // fade was skipped. The bool has to be set before enabling for that.
  frames(1);
  EXPECT_EQ(seat.shown("Sloggato"), 1.0f) << "a controller enabled while hidden starts where its bools say";
  seat.setBool("Sloggato", false);
  frames(30);
  EXPECT_EQ(seat.shown("Sloggato"), 0.0f);
}

TEST_F(AnimationTest, UnknownParametersReadAsZeroAndTypesAreKept) {
  auto& anim = scene().create("Panel").add<AnimationController>();
  EXPECT_FALSE(anim.getBool("Play"));
  EXPECT_EQ(anim.getFloat("Avanti"), 0.0f);
  EXPECT_FALSE(anim.triggerSet("Vittoria"));
  anim.setBool("Play", true);
  // The first setBool fixed the type of "Play", so a float under that name ends the process.
  // EXPECT_DEATH runs the statement in a child process, which leaves this controller as it was.
  EXPECT_DEATH(anim.setFloat("Play", 1.0f), "two types");
  EXPECT_DEATH(anim.setSpeed(-1.0f), "not negative");
  AnimationGraph broken;
  broken.states = {{.name = "Idle"}};
  broken.transitions = {{.from = "Idle", .to = "Corsa"}};
  // The transition leads to a state that the graph lacks. The constructor checks this, so a broken
  // graph stops before any frame runs.
  EXPECT_DEATH(AnimationController(std::make_shared<AnimationGraph>(broken)), "does not have");
}

// A root-motion handler that removes another avatar and adds a component to its own object.
struct Remover : Component {
  Ref<SceneObject> victim;
  void OnRootMotion() override {
    // The handler runs again on later frames, so the reference is tested before each removal.
    if (victim) scene().remove(*victim);
    // Each call adds one more recorder, so the object's component list grows while the root-motion
    // stage is under way.
    object().add<RootRecorder>();
  }
};

TEST_F(AnimationTest, RootMotionHandlersMayRemoveAndAddWhileTheStageRuns) {
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
  avatar(first);
  avatar(second);
  first->add<Remover>().victim = second;
  frames(1);
  auto* rec = first->get<RootRecorder>();
  EXPECT_EQ(rec->calls, 1);
  frames(2);
  // Three frames give three calls: the growing list neither skips the first recorder nor calls it
  // twice.
  EXPECT_EQ(rec->calls, 3);
  EXPECT_EQ(scene().find("Pg1"), first) << "the removed one is gone, the remover stays";
}

}  // namespace
}  // namespace party
