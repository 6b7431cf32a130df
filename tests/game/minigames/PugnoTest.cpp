/*
 * Tests the punch from the button press to the shove, in a room of four clients. The skill on the
 * owner's local avatar is tried through its button and ring, with a launch, a lock and a timed
 * refill; the punch itself is then spawned directly by punch(), so its position, facing and life
 * can be chosen. Frame counts matter throughout: at 60 per second they decide how far a punch has
 * gone and how full the ring is.
 */
#include <gtest/gtest.h>

#include "game/minigames/PugnoSkill.h"
#include "game/minigames/Spintone.h"
#include "platform/net/NetClient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// The seated room with the punch button and its ring on every client's interface.
class PunchRoom : public test::SeatedRoom {
 protected:
  PunchRoom() {
    for (int i = 0; i < 4; ++i) {
      Scene& s = sceneOf(i);
      // Created only where the scene has none, because the tests look both up by name.
      if (!s.find("SkillPugno")) s.create("SkillPugno").add<Button>();
      if (!s.find("Anello")) s.create("Anello").add<UIImage>().fill = UIImage::Fill::Radial;
    }
    frames(2);  // the skill takes the button and its ring
  }
  int mine() { return match(owner()).seats().NumGiocatore; }
  PugnoSkill& skill() { return *avatar(owner(), mine()).get<PugnoSkill>(); }
  Button& button() { return *sceneOf(owner()).find("SkillPugno")->get<Button>(); }
  UIImage& ring() { return *sceneOf(owner()).find("Anello")->get<UIImage>(); }
  int punchesOn(int client) {
    int n = 0;
    sceneOf(client).forEachLive([&](Component& c) { n += dynamic_cast<Spintone*>(&c) ? 1 : 0; });
    return n;
  }
  // A punch from the owner's side, its life time set before its first frame.
  SceneObject& punch(const Vec3& at, const Quat& facing, float life) {
    // Spawned through the owner's network client, so the other clients get a copy too; the life is
    // set here on the owner's object alone.
    SceneObject* p = sim().client(owner()).app->get<NetClient>().spawn("Pugno", at, facing);
    check(p != nullptr, "spawned in the room");
    p->get<Spintone>()->TempoDistruzione = life;
    return *p;
  }
};

TEST_F(PunchRoom, TheSkillRunsOnlyOnTheLocalAvatarAndPunchesFromItsOwnOrigin) {
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(avatar(owner(), slot).get<PugnoSkill>()->enabled(), slot == mine()) << slot;
  }
  EXPECT_EQ(skill().Spawn.get(), avatar(owner(), mine()).findChild("SpawnPugno"));
  EXPECT_EQ(skill().Bottone.get(), &button());
  EXPECT_EQ(skill().Anello.get(), &ring());
}

TEST_F(PunchRoom, TwoQuickPressesLaunchOnePunchThatEveryClientSees) {
  button().click();
  frames(1);
  button().click();
  EXPECT_FALSE(button().interactable);
  // Gives the punch up to 0.3 s to reach another client. The result is not needed, since the
  // counts below fail if it never came.
  sim().runUntil([&] { return punchesOn(other()) == 1; }, 0.3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(punchesOn(i), 1) << i;
  const SceneObject& origin = *skill().Spawn;
  const SceneObject& launched = *sceneOf(owner()).find("Pugno(Clone)");
  EXPECT_GT(glm::dot(launched.transform().position() - origin.transform().position(), origin.transform().forward()),
            0.0f)
      << "it flies ahead of the avatar";
}

TEST_F(PunchRoom, TheRingRefillsOverTheRechargeTimeAndOnlyAFullRingUnlocksTheButton) {
  struct Case {
    float recharge;
    int frames;  // at 60 per second
    float fill;
    bool ready;
  };
  // Fill is frames / 60 / recharge: 60 frames of a 2 s recharge give 0.5, and 119 give 119/120,
  // still locked. The ready cases run two frames past full.
  const Case cases[] = {{2.0f, 60, 0.5f, false},
                        {2.0f, 119, 119.0f / 120.0f, false},
                        {2.0f, 122, 1.0f, true},
                        {1.0f, 30, 0.5f, false},
                        {1.0f, 62, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recharge << " s, " << c.frames << " frames");
    skill().TempoRicaricaSkill = c.recharge;
    skill().Skilla();
    EXPECT_EQ(ring().fillAmount(), 0.0f);
    frames(c.frames);
    EXPECT_NEAR(ring().fillAmount(), c.fill, 1e-3);
    EXPECT_EQ(button().interactable, c.ready);
  }
}

TEST_F(PunchRoom, EachCopyStepsAFixedLengthPerFrameShowsItsPuffAndRemovesItself) {
  // Over the thrower's head: the others take a punch only from near its avatar.
  const Vec3 at = avatar(owner(), mine()).transform().position() + Vec3(0, 2.5f, 0);
  // A yaw of 90 degrees turns the forward axis to +x, so x grows by 10 steps while z must stay
  // put.
  SceneObject& p = punch(at, eulerDegrees(0, 90, 0), 0.5f);
  const float step = p.get<Spintone>()->Vel;
  frames(10);
  EXPECT_NEAR(p.transform().position().x, at.x + 10 * step, 1e-3) << "along its own forward axis, per frame";
  EXPECT_NEAR(p.transform().position().z, at.z, 1e-3);
  SceneObject* copy = copyOn(other(), "Pugno");
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->transform().position().x, at.x) << "the copy moves itself";
  EXPECT_FALSE(p.findChild("FxSparizione")->activeSelf());
  frames(10);  // past 0.3 s, the last 0.2 s of its life
  EXPECT_TRUE(p.findChild("FxSparizione")->activeSelf());
  sim().run(0.5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copyOn(i, "Pugno"), nullptr) << i;
}

TEST_F(PunchRoom, APunchWithALifeUnderTheVanishingTimeShowsItsPuffFromItsFirstFrame) {
  // With a life of 0.1 s the puff would be due at 0.1 - 0.2 = -0.1 s, already past when the first
  // frame runs.
  SceneObject& p = punch({0, 30, 0}, Quat(1, 0, 0, 0), 0.1f);
  frames(1);
  EXPECT_TRUE(p.findChild("FxSparizione")->activeSelf());
}

TEST_F(PunchRoom, APunchShovesABodyInItsWay) {
  Scene& s = sceneOf(owner());
  SceneObject& crate = s.create("Cassa");
  crate.transform().localPosition = {0, 40, 3};
  auto& rb = crate.add<RigidBody>(1.0f);
  // Nothing lies under the crate, so gravity would drop it out of the punch's path.
  rb.setUseGravity(false);
  crate.add<BoxCollider>(Vec3(0.8f));
  frames(1);
  punch({0, 40, 0}, Quat(1, 0, 0, 0), 0.6f);
  // 30 frames are 0.5 s, inside the punch's life of 0.6 s.
  frames(30);
  EXPECT_GT(crate.transform().position().z, 4.0f) << "pushed along the punch's path";
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.5f);
}

}  // namespace
}  // namespace party
