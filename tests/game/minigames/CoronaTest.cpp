#include "game/minigames/Corona.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/ChangeState.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// The crown as the keep-away level sets it up: spawned on the match owner, found and bound to
// the avatars on every client.
class CrownRoom : public test::SeatedRoom {
 protected:
  CrownRoom() {
    spawnOnOwner("Corona", {0, -50, 0});
    for (int i = 0; i < 4; ++i) crown(i).AssegnaPg();
  }
  Corona& crown(int client) { return *copyOn(client, "Corona")->get<Corona>(); }
  Corona& owned() { return crown(owner()); }
  void touch(int client, int slot) { crown(client).OnTriggerEnter(body(client, slot)); }
  int holderOn(int client) {
    for (int slot = 1; slot <= 4; ++slot)
      if (crown(client).CoronaPresaPg[static_cast<std::size_t>(slot - 1)]) return slot;
    return 0;
  }
};

TEST_F(CrownRoom, AnAvatarRunningIntoTheCrownTakesItAndEveryClientSeatsItOnTheHolder) {
  // Laid over slot 3's avatar on the owner: a real overlap of the crown's volume.
  SceneObject& crownObject = *copyOn(owner(), "Corona");
  crownObject.transform().setPosition(avatar(owner(), 3).transform().position() + Vec3(0, 1.5f, 0));
  frames(3);
  EXPECT_EQ(holderOn(owner()), 3);
  EXPECT_TRUE(owned().Invulnerabile);
  ticks();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(holderOn(i), 3) << "the holder flags travel";
    SceneObject& copy = *copyOn(i, "Corona");
    EXPECT_EQ(copy.parent(), &avatar(i, 3)) << "seated on that client's copy of the holder";
    EXPECT_NEAR(copy.transform().localPosition.y, 2.2f, 1e-5);
    EXPECT_NE(copyOn(i, "FxCambioCorona"), nullptr) << "the change effect reaches everyone";
  }
}

TEST_F(CrownRoom, TouchesDuringTheSecondOfProtectionAreIgnoredAndTheNextOneCounts) {
  struct Case {
    int framesAfter;  // frames at 60 per second between the first touch and the second
    int toucher;
    int holder;
  };
  // The protection ends in the frame that completes the second, about frame 60.
  const Case cases[] = {{30, 2, 1}, {58, 2, 1}, {63, 2, 2}, {30, 1, 1}, {63, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesAfter << " frames, slot " << c.toucher);
    owned().AssegnaPg();
    owned().Invulnerabile = false;
    owned().TempoAttuale = 0.0f;
    touch(owner(), 1);
    frames(c.framesAfter);
    owned().ConteggioPunti = 0.3f;
    touch(owner(), c.toucher);
    EXPECT_EQ(holderOn(owner()), c.holder);
    // A touch that counts, even the holder's own, restarts the point count and the protection.
    EXPECT_EQ(owned().ConteggioPunti, c.framesAfter > 60 ? 0.0f : 0.3f);
    EXPECT_TRUE(owned().Invulnerabile);
  }
}

TEST_F(CrownRoom, OnlyTheOwnerDecidesATouch) {
  touch(other(), 2);
  EXPECT_EQ(holderOn(other()), 0);
  EXPECT_FALSE(crown(other()).Invulnerabile);
  frames(2);
  EXPECT_EQ(copyOn(owner(), "FxCambioCorona"), nullptr);
}

TEST_F(CrownRoom, CollidersOfOtherTagsAreIgnored) {
  for (const char* tag : {"Untagged", "Pg1'", "Pg5", "Base1", "Pg"}) {
    SceneObject& probe = sceneOf(owner()).create("Sonda");
    probe.setTag(tag);
    owned().OnTriggerEnter(probe.add<BoxCollider>());
    EXPECT_EQ(holderOn(owner()), 0) << tag;
  }
}

TEST_F(CrownRoom, TheHolderScoresEachTimeMoreThanHalfASecondHasPassedOnTheOwnerOnly) {
  struct Case {
    int frames;
    int points;
  };
  // At 60 frames per second a point comes every 30 frames, a shade over half a second; the
  // excess is dropped, so the rate stays under two points a second.
  const Case cases[] = {{29, 0}, {31, 1}, {89, 2}, {119, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    for (int i = 0; i < 4; ++i) changeState(match(i), [&](MatchState& st) { st.PuntAttualiRound = {}; });
    owned().CoronaPresaPg = {false, false, false, true};
    owned().ConteggioPunti = 0.0f;
    frames(c.frames);
    EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{0, 0, 0, c.points}));
    EXPECT_EQ(match(other()).state().PuntAttualiRound, (std::array<int, 4>{})) << "a copy never scores";
    EXPECT_EQ(crown(other()).ConteggioPunti, 0.0f);
  }
}

TEST_F(CrownRoom, WithSeveralFlagsTheLowestSlotWearsTheCrownAndScores) {
  owned().CoronaPresaPg = {false, false, true, true};
  owned().ConteggioPunti = 0.0f;
  frames(31);
  EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{0, 0, 1, 0}));
  for (int i : {owner(), other()}) EXPECT_EQ(copyOn(i, "Corona")->parent(), &avatar(i, 3)) << i;
}

TEST_F(CrownRoom, AnUntouchedCrownScoresForNobody) {
  frames(120);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(match(i).state().PuntAttualiRound, (std::array<int, 4>{}));
}

TEST_F(CrownRoom, AnAvatarThatStaysInsideAfterTheProtectionDoesNotTakeTheCrown) {
  touch(owner(), 1);
  frames(3);
  // A static probe tagged as slot 2 inside the crown's volume while it is protected.
  SceneObject& crownObject = *copyOn(owner(), "Corona");
  SceneObject& probe = sceneOf(owner()).create("Sonda");
  probe.setTag("Pg2");
  auto& rb = probe.add<RigidBody>(1.0f);
  rb.setUseGravity(false);
  rb.setConstraints(Freeze::All);
  probe.add<BoxCollider>(Vec3(0.4f));
  probe.transform().setPosition(crownObject.transform().position() + Vec3(0, -1.0f, 0));
  frames(90);
  EXPECT_FALSE(owned().Invulnerabile);
  EXPECT_EQ(holderOn(owner()), 1) << "only a new entry counts";
  probe.transform().setPosition(crownObject.transform().position() + Vec3(0, 5.0f, 0));
  frames(2);
  probe.transform().setPosition(crownObject.transform().position() + Vec3(0, -1.0f, 0));
  frames(2);
  EXPECT_EQ(holderOn(owner()), 2) << "leaving and coming back is a new entry";
}

TEST_F(CrownRoom, AssegnaPgClearsTheHolderAndTakesTheAvatarsAnew) {
  owned().CoronaPresaPg = {false, true, true, false};
  owned().Pg3.reset();
  owned().AssegnaPg();
  EXPECT_EQ(holderOn(owner()), 0);
  EXPECT_EQ(owned().Pg3.get(), &avatar(owner(), 3));
}

}  // namespace
}  // namespace party
