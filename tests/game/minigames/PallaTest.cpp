/*
 * Tests the ball that takes the colour of the base it touches and scores for that base's slot, in
 * a room of four clients. Contacts come either from physics, by rolling the ball, or from with(),
 * which builds a Contact for a direct call to the handlers. The owner changes PuntoPg on contact
 * and counts points; the copies receive the flags by stream, so a test must run ticks() before it
 * compares them.
 */
#include "game/minigames/Palla.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/ChangeState.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

const Vec3 kField{100, 0, 100};

// A small field far from the seats on every client, with a floor and the four bases around
// its middle, and the ball spawned on the match owner above it.
class BallRoom : public test::SeatedRoom {
 protected:
  BallRoom() {
    for (int i = 0; i < 4; ++i) buildField(sceneOf(i));
    spawnOnOwner("Palla", kField + Vec3(0, 0.7f, 0));
    frames(30);  // the ball settles on the floor
  }
  // The floor is 1 thick and centred at -0.5, so its top lies at y = 0. Each base is 2 wide and
  // centred 6 from the middle, which leaves 5 free units between the middle and its near face.
  static void buildField(Scene& s) {
    SceneObject& floor = s.create("Campo");
    floor.transform().localPosition = kField + Vec3(0, -0.5f, 0);
    floor.add<BoxCollider>(Vec3(30, 1, 30));
    const Vec3 at[4] = {{-6, 1, 0}, {6, 1, 0}, {0, 1, -6}, {0, 1, 6}};
    for (int slot = 1; slot <= 4; ++slot) {
      SceneObject& base = s.create("Base");
      base.setTag("Base" + std::to_string(slot));
      base.transform().localPosition = kField + at[slot - 1];
      base.add<BoxCollider>(Vec3(2, 2, 2));
    }
  }
  Palla& ball(int client) { return *copyOn(client, "Palla")->get<Palla>(); }
  // Fills in the collider, object and tag by hand; the scene must hold an object with that tag, or
  // check fails.
  Contact with(int client, const std::string& tag) {
    SceneObject* o = sceneOf(client).findWithTag(tag);
    check(o != nullptr, "the field has that object");
    Contact c;
    c.collider = o->get<Collider>();
    c.object = o;
    c.tag = tag;
    return c;
  }
  const MaterialPtr& look(int client) { return copyOn(client, "Palla")->getInChildren<MeshRenderer>()->material; }
};

TEST_F(BallRoom, TheBallIsNeutralUntilItMeetsABaseAndItsHeightIsFrozenByItsFirstContact) {
  for (int i : {owner(), other()}) {
    EXPECT_EQ(ball(i).PuntoPg, (std::array<bool, 4>{})) << i;
    EXPECT_EQ(copyOn(i, "Palla")->get<RigidBody>()->constraints(), Freeze::PositionY) << "the floor froze it";
    for (const MaterialPtr& slotLook : ball(i).Colore) EXPECT_NE(look(i), slotLook);
  }
  // 60 frames are a full second, time for two half-second points if a neutral ball scored.
  frames(60);
  EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{}));
}

TEST_F(BallRoom, RolledIntoABaseTheBallBecomesThatSlotsOnEveryClient) {
  auto* body = copyOn(owner(), "Palla")->get<RigidBody>();
  for (int f = 0; f < 60 && !ball(owner()).PuntoPg[1]; ++f) {
    // Set again each frame so that contact with the floor does not slow the ball. At 8 units per
    // second 60 frames cover up to 8 units, more than the 5 to the base.
    body->setVelocity({8, 0, 0});
    frames(1);
  }
  EXPECT_EQ(ball(owner()).PuntoPg, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_TRUE(ball(owner()).Suono->isPlaying());
  EXPECT_NE(sceneOf(owner()).find("FxPalla2(Clone)"), nullptr);
  ticks();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ball(i).PuntoPg, (std::array<bool, 4>{false, true, false, false})) << i;
    EXPECT_EQ(look(i), ball(i).Colore[1]) << "coloured from the floor contact on " << i;
    for (int slot = 1; slot <= 4; ++slot)
      EXPECT_EQ(copyOn(i, "Palla")->findChild("Segno" + std::to_string(slot))->activeSelf(), slot == 2)
          << "the slot's mark beside its colour, slot " << slot;
  }
}

TEST_F(BallRoom, ContactsWithBasesOnTheOwnerAndOnACopy) {
  struct Case {
    std::array<bool, 4> before;
    std::string tag;
    bool begin;  // a new contact, or one that goes on
    std::array<bool, 4> onOwner;
    bool changeShown;  // sound and effect, on every client
  };
  // A new contact clears the other flags, so slot 1 gives way to slot 3; a contact that goes on
  // only adds its flag, which leaves 1 and 3 both set. Touching the base already held, or an
  // avatar, changes and shows nothing.
  const Case cases[] = {
      {{false, false, false, false}, "Base1", true, {true, false, false, false}, true},
      {{true, false, false, false}, "Base1", true, {true, false, false, false}, false},
      {{true, false, false, false}, "Base3", true, {false, false, true, false}, true},
      {{true, false, false, false}, "Base3", false, {true, false, true, false}, false},
      {{false, true, false, false}, "Pg1", true, {false, true, false, false}, false},
  };
  for (const Case& c : cases) {
    for (int i : {owner(), other()}) {
      SCOPED_TRACE(testing::Message() << c.tag << (c.begin ? " begins" : " goes on") << " on client " << i);
      Palla& b = ball(i);
      b.PuntoPg = c.before;
      b.Suono->stop();
      const int slot = c.tag.starts_with("Base") ? c.tag.back() - '0' : 1;
      const std::string fx = "FxPalla" + std::to_string(slot) + "(Clone)";
      // An effect left by an earlier case would be found below and taken for a new one.
      if (SceneObject* old = sceneOf(i).find(fx)) sceneOf(i).remove(*old);
      const Contact contact = with(i, c.tag);
      c.begin ? b.OnContactBegin(contact) : b.OnContactStay(contact);
      EXPECT_EQ(b.PuntoPg, i == owner() ? c.onOwner : c.before) << "a copy takes its flags from the stream";
      EXPECT_EQ(b.Suono->isPlaying(), c.changeShown);
      EXPECT_EQ(sceneOf(i).find(fx) != nullptr, c.changeShown);
    }
  }
}

TEST_F(BallRoom, TheBaseEffectLiesOnTheFloorUnderTheBall) {
  ball(other()).OnContactBegin(with(other(), "Base4"));
  SceneObject* fx = sceneOf(other()).find("FxPalla4(Clone)");
  ASSERT_NE(fx, nullptr);
  const Vec3 at = copyOn(other(), "Palla")->transform().position();
  EXPECT_NEAR(fx->transform().position().x, at.x, 1e-4);
  EXPECT_NEAR(fx->transform().position().z, at.z, 1e-4);
  EXPECT_NEAR(fx->transform().position().y, 0.25f, 1e-4);
  sim().run(2.0);
  EXPECT_EQ(sceneOf(other()).find("FxPalla4(Clone)"), nullptr) << "the effect removes itself";
}

TEST_F(BallRoom, TwoTrueFlagsGiveTheLowerSlotTheColourAndThePoints) {
  Palla& b = ball(owner());
  b.PuntoPg = {false, true, true, false};
  b.ConteggioPunti = 0.0f;
  // Slot 3 is the base touched, yet slot 2 must win, in the colour now and in the point half a
  // second later.
  b.OnContactStay(with(owner(), "Base3"));
  EXPECT_EQ(look(owner()), b.Colore[1]);
  frames(31);
  EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{0, 1, 0, 0}));
}

TEST_F(BallRoom, TheOwnersSlotScoresEveryHalfSecondAndTheCountGoesOnThroughAChange) {
  struct Case {
    int frames;
    int points;
  };
  // At 60 frames per second, 29 frames are 0.48 s and give no point, 31 are 0.52 s and give one,
  // and 119 are 1.98 s, past 0.5, 1.0 and 1.5, and give three.
  const Case cases[] = {{29, 0}, {31, 1}, {119, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    for (int i = 0; i < 4; ++i) changeState(match(i), [&](MatchState& st) { st.PuntAttualiRound = {}; });
    ball(owner()).PuntoPg = {false, false, true, false};
    ball(owner()).ConteggioPunti = 0.0f;
    frames(c.frames);
    EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{0, 0, c.points, 0}));
    EXPECT_EQ(match(other()).state().PuntAttualiRound, (std::array<int, 4>{})) << "a copy never scores";
  }
  // Not restarted by a change of slot: the first point of the new slot can come early.
  changeState(match(owner()), [&](MatchState& st) { st.PuntAttualiRound = {}; });
  // 0.45 s plus 4 frames of 1/60 s is about 0.52 s, so the point falls due just after the change
  // and goes to slot 1. A count restarted by the contact would reach only 0.07 s.
  ball(owner()).ConteggioPunti = 0.45f;
  ball(owner()).OnContactBegin(with(owner(), "Base1"));
  frames(4);
  EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{1, 0, 0, 0}));
}

}  // namespace
}  // namespace party
