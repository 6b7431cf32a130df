/*
 * Checks small components that act on their own object over time or on touch: a wall that moves,
 * an object that removes itself, a sound with a delay and a collider that switches off. The wall
 * test builds its own app to choose the frame rate; the others share the one-client scene and step
 * its simulation.
 */
#include "game/minigames/DisabilitaCollider.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "game/minigames/MovimentoMuro.h"
#include "game/minigames/PlaySfx.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/minigames/OneClient.h"

namespace party {
namespace {

TEST(MovimentoMuro, MovesVelUnitsTowardsMinusZPerSecondAtAnyFrameRateAndRotation) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    for (float yaw : {0.0f, 90.0f}) {
      SCOPED_TRACE(testing::Message() << fps << " fps, yaw " << yaw);
      AppOptions o;
      o.frameSeconds = 1.0f / fps;
      o.printLog = false;
      App app(o);
      SceneObject& wall = app.scene().create("Muro");
      wall.transform().localPosition = {2, 1, 10};
      wall.transform().localRotation = eulerDegrees(0, yaw, 0);
      wall.add<MovimentoMuro>().Vel = 4.0f;
      // As many frames as the rate make one second, so at each rate the wall goes 4 units, from z
      // = 10 to 6. The yaw of 90 degrees shows that it follows the world's axis and not its own.
      for (int f = 0; f < static_cast<int>(fps); ++f) app.frame();
      const Vec3 p = wall.transform().position();
      EXPECT_NEAR(p.z, 6.0f, 1e-3f);
      EXPECT_NEAR(p.x, 2.0f, 1e-5f);
      EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    }
  }
}

class TimedObjects : public test::OneClient {};

TEST_F(TimedObjects, AnObjectLivesItsTimeFromItsFirstFrame) {
  const float dt = app().options().frameSeconds;
  for (float life : {0.0f, 0.5f}) {
    SCOPED_TRACE(life);
    SceneObject& o = scene().create("Effetto");
    o.add<DistruzioneOggetto>().TempoDistruzione = life;
    // The reference turns false when the object is removed, which ends the loop; a plain reference
    // could not tell. The limit of 100 frames stops a run in which it never goes.
    Ref<SceneObject> ref = &o;
    int frames = 0;
    while (ref && frames < 100) {
      sim.step();
      ++frames;
    }
    // One frame is taken off because the time counts from the first frame: a life of 0 ends after
    // one step, which gives 0.
    EXPECT_NEAR(static_cast<float>(frames - 1) * dt, life, dt + 1e-4f) << "0 goes at the end of its first frame";
  }
}

TEST_F(TimedObjects, ASoundPlaysOnceAfterItsDelay) {
  for (float delay : {0.0f, 0.5f}) {
    SCOPED_TRACE(delay);
    auto* sound = scene().find("SuonoCaduta")->get<AudioSource>();
    // Both rounds use the same scene sound, so it must be silent before each.
    sound->stop();
    SceneObject& o = scene().create("Suono");
    auto& sfx = o.add<PlaySfx>();
    sfx.NomeSfx = "SuonoCaduta";
    sfx.RitardoAudio = delay;
    sim.step();
    EXPECT_EQ(sfx.Sfx.get(), sound);
    EXPECT_EQ(sound->isPlaying(), delay == 0.0f) << "no delay plays in the first frame";
    run(delay + 0.05);
    EXPECT_TRUE(sfx.Play);
    EXPECT_TRUE(sound->isPlaying());
    // Stopped by hand, so that a second start by the same object would be heard.
    sound->stop();
    run(0.2);
    EXPECT_FALSE(sound->isPlaying()) << "never again for the same object";
    scene().remove(o);
  }
}

TEST_F(TimedObjects, ABlockGivesWayToAnAvatarOnlyAndStaysOpen) {
  for (const char* tag : {"Pg1", "Pg2", "Pg3", "Pg4", "Drop", "Untagged"}) {
    SceneObject& o = scene().create("Pannello");
    auto& box = o.add<BoxCollider>(Vec3(1));
    auto& soft = o.add<DisabilitaCollider>();
    // Only the tag is filled in, as the outcome must depend on it alone.
    Contact c;
    c.tag = tag;
    soft.OnContactBegin(c);
    // The search from position 0 matches only at the start of the tag, so the box is expected to
    // stay on for "Drop" and "Untagged".
    EXPECT_EQ(box.enabled(), std::string(tag).rfind("Pg", 0) != 0) << tag;
    c.tag = "Untagged";
    soft.OnContactBegin(c);
    EXPECT_EQ(box.enabled(), std::string(tag).rfind("Pg", 0) != 0) << "nothing switches it on again";
  }
}

TEST_F(TimedObjects, ABotRunningIntoAPanelPassesThroughIt) {
  floor({80, -0.5f, 80});
  SceneObject& panel = scene().create("Pannello");
  panel.transform().localPosition = {80, 1, 80};
  panel.add<BoxCollider>(Vec3(4, 2, 0.5f));
  panel.add<DisabilitaCollider>();
  SceneObject& bot = scene().create("Bot");
  bot.setTag("Pg3");
  bot.transform().localPosition = {80, 0.6f, 78};
  bot.add<SphereCollider>(0.5f);
  auto& body = bot.add<RigidBody>(1.0f);
  // Running keeps its speed up, as the avatars' movement does.
  for (int f = 0; f < 60; ++f) {
    // Only the speed along z is forced; the vertical part is kept so that gravity still acts.
    // Sixty frames at 4 units per second lead from z = 78 to about 82, while a closed panel would
    // stop the bot before its near face at 79.75.
    body.setVelocity({0, body.velocity().y, 4});
    sim.step();
  }
  EXPECT_FALSE(panel.get<BoxCollider>()->enabled());
  EXPECT_GT(bot.transform().position().z, 80.5f) << "through where the panel stood";
}

}  // namespace
}  // namespace party
