/*
 * Plays the bomb in a seated room of four clients, where the match owner decides who holds it and
 * the other copies follow. The tests start a pass by a touch, by a draw or by setting the BombaPg
 * flags directly. They then run frames or ticks and compare the flags, the bomb's parent and the
 * avatars' speeds. Other tests cover the protection after a pass and the life of the explosion.
 */
#include "game/minigames/Bomba.h"

#include <map>

#include <gtest/gtest.h>

#include "game/characters/MovimentoPg.h"
#include "game/minigames/EsplosioneBomba.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/ChangeState.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// The bomb as the hot-potato level sets it up: spawned on the match owner and found everywhere.
class BombRoom : public test::SeatedRoom {
 protected:
  BombRoom() {
    // The spawn has to come first, because the loop below dereferences each client's copy of the
    // bomb.
    spawnOnOwner("Bomba", {0, -50, 0});
    for (int i = 0; i < 4; ++i) match(i).levelParts().Livello4.BombaScript = &bomb(i);
  }
  Bomba& bomb(int client) { return *copyOn(client, "Bomba")->get<Bomba>(); }
  Bomba& owned() { return bomb(owner()); }
  // Calls the trigger handler directly, so the result does not depend on where the bodies stand.
  void touch(int client, int slot) { bomb(client).OnTriggerEnter(body(client, slot)); }
  // Gives the lowest flagged slot, or 0 when nobody holds the bomb. Slots count from 1 and flags
  // from 0, so slot 3 is BombaPg[2].
  int holderOn(int client) {
    for (int slot = 1; slot <= 4; ++slot)
      if (bomb(client).BombaPg[static_cast<std::size_t>(slot - 1)]) return slot;
    return 0;
  }
  // Takes the flags in slot order, out[0] for slot 1, and writes them to the match owner's state
  // only.
  void fallen(std::array<bool, 4> out) {
    Multiplayer& m = match(owner());
    changeState(m, [&](MatchState& st) {
      st.Caduto[Slot(1)] = out[0], st.Caduto[Slot(2)] = out[1], st.Caduto[Slot(3)] = out[2],
      st.Caduto[Slot(4)] = out[3];
    });
  }
};

TEST_F(BombRoom, ATouchPassesTheBombAndItReachesTheNewHoldersHeadOnEveryClient) {
  touch(owner(), 2);
  EXPECT_EQ(holderOn(owner()), 2);
  EXPECT_TRUE(owned().Invulnerabile);
  // The owner has decided already; the ticks give the other clients time to receive the flags and
  // move their copies.
  ticks();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(holderOn(i), 2);
    SceneObject& copy = *copyOn(i, "Bomba");
    EXPECT_EQ(copy.parent(), &avatar(i, 2));
    const Vec3 head = avatar(i, 2).transform().position() + Vec3(0, 2.2f, 0);
    EXPECT_LT(glm::length(copy.transform().position() - head), 1e-3f);
  }
}

TEST_F(BombRoom, AnAvatarThatBumpsIntoTheHolderTakesTheBomb) {
  const int mine = match(owner()).seats().NumGiocatore;
  // The next slot round the table, which is never the owner's own: 2 gives 3, and 4 wraps to 1.
  const int holder = mine % 4 + 1;
  touch(owner(), holder);
  // At 60 frames per second this outlasts the second of protection that the first touch started;
  // before that the bump would be ignored.
  frames(63);
  // The owner's own avatar steps up beside the holder, their bodies a hand apart.
  auto* body = avatar(owner(), mine).get<RigidBody>();
  body->setPosition(avatar(owner(), holder).transform().position() + Vec3(0.9f, 0.05f, 0));
  frames(3);
  EXPECT_EQ(holderOn(owner()), mine);
}

TEST_F(BombRoom, OnlyTheOwnerPassesTheBomb) {
  touch(other(), 3);
  EXPECT_EQ(holderOn(other()), 0);
  EXPECT_FALSE(bomb(other()).Invulnerabile);
}

TEST_F(BombRoom, APassWithinASecondOfTheLastIsIgnored) {
  struct Case {
    int framesAfter;
    int toucher;
    int holder;
  };
  // Frames 30 and 58 fall inside the second and 63 after it. In the last row the holder touches
  // its own bomb and simply keeps it.
  const Case cases[] = {{30, 3, 1}, {58, 3, 1}, {63, 3, 3}, {30, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesAfter << " frames, slot " << c.toucher);
    // The row before ends with the bomb protected, so without this reset the opening touch of slot
    // 1 would be ignored.
    owned().Invulnerabile = false;
    owned().TempoAttuale = 0.0f;
    touch(owner(), 1);
    frames(c.framesAfter);
    touch(owner(), c.toucher);
    EXPECT_EQ(holderOn(owner()), c.holder);
  }
}

TEST_F(BombRoom, TheHolderRunsFasterAndBotSeatsAreNeverTouched) {
  struct Case {
    int holder;
    bool bot2;
    std::array<float, 4> factors;  // 1 where nothing is written
  };
  // The holder gets 1.3 and the others 1.2. With slot 3 holding and a bot in seat 2, the bot's
  // avatar keeps the 1 written below.
  const Case cases[] = {{3, true, {1.2f, 1.0f, 1.3f, 1.2f}}, {1, false, {1.3f, 1.2f, 1.2f, 1.2f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    for (int i = 0; i < 4; ++i) {
      changeSeats(match(i), [&](Seats& st) { st.Bot[Slot(2)] = c.bot2; });
      for (int slot = 1; slot <= 4; ++slot) {
        auto* move = avatar(i, slot).get<MovimentoPg>();
        move->VelMovimento = move->VelAnimazione = 1.0f;
      }
    }
    owned().Invulnerabile = false;
    touch(owner(), c.holder);
    ticks();
    // Written on every client, for every avatar copy.
    for (int i : {owner(), other()}) {
      for (int slot = 1; slot <= 4; ++slot) {
        auto* move = avatar(i, slot).get<MovimentoPg>();
        EXPECT_FLOAT_EQ(move->VelMovimento, c.factors[static_cast<std::size_t>(slot - 1)]) << i << " slot " << slot;
        EXPECT_FLOAT_EQ(move->VelAnimazione, c.factors[static_cast<std::size_t>(slot - 1)]) << i << " slot " << slot;
      }
    }
  }
}

TEST_F(BombRoom, TheNextHolderIsDrawnEvenlyAmongThoseStillIn) {
  struct Case {
    std::array<bool, 4> out;
    std::vector<int> candidates;  // empty: nobody is given the bomb
  };
  // A draw needs somebody out and at least two still in. With nobody fallen, or with one or no
  // player left, no flag is set.
  const Case cases[] = {{{true, true, false, false}, {3, 4}},
                        {{false, true, false, false}, {1, 3, 4}},
                        {{false, false, false, false}, {}},
                        {{true, true, true, false}, {}},
                        {{true, true, true, true}, {}}};
  // 900 divides evenly by two and by three candidates, giving shares of 450 and 300 with
  // tolerances of 90 and 60.
  constexpr int kDraws = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.out[0] << c.out[1] << c.out[2] << c.out[3]);
    fallen(c.out);
    std::map<int, int> seen;
    for (int n = 0; n < kDraws; ++n) {
      // The draw does not clear old flags, so without this they would pile up and holderOn would
      // keep reporting the lowest.
      owned().BombaPg = {};
      match(owner()).AssegnazioneNuovaBomba();
      seen[holderOn(owner())] += 1;
    }
    if (c.candidates.empty()) {
      EXPECT_EQ(seen[0], kDraws);
      continue;
    }
    const int share = kDraws / static_cast<int>(c.candidates.size());
    for (int slot : c.candidates) EXPECT_NEAR(seen[slot], share, share / 5) << "slot " << slot;
    EXPECT_EQ(seen[0], 0);
  }
}

TEST_F(BombRoom, TheDrawLeavesTheOtherFlagsAlone) {
  fallen({false, false, true, true});
  owned().BombaPg = {false, false, false, true};
  match(owner()).AssegnazioneNuovaBomba();
  EXPECT_TRUE(owned().BombaPg[3]);
  // Exactly one of the two players still in was drawn; both or neither would make the flags equal.
  EXPECT_TRUE(owned().BombaPg[0] != owned().BombaPg[1]);
}

TEST_F(BombRoom, SpostamentoTakesTheBombToTheNewHolderAtOnce) {
  touch(owner(), 1);
  frames(2);
  // An explosion: the holder's flags cleared, a new one drawn, the bomb moved.
  owned().BombaPg = {false, false, false, true};
  // No frame runs before the check, so the new parent has to be set within this call.
  owned().Spostamento();
  EXPECT_EQ(copyOn(owner(), "Bomba")->parent(), &avatar(owner(), 4));
  owned().BombaPg = {};
  owned().Spostamento();
  EXPECT_EQ(copyOn(owner(), "Bomba")->parent(), &avatar(owner(), 4)) << "with no holder it stays";
}

TEST_F(BombRoom, TheBlastShakesTheCameraOnlyDuringARoundAndRemovesItself) {
  for (const bool round : {true, false}) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 4; ++i) {
      setFlag(match(i), &PhaseFlags::RoundInCorso, round);
      // Clears the shake left by the pass with a round running, which would otherwise show in the
      // pass without one.
      match(i).interface().VibraCam.Vibra = false;
    }
    spawnOnOwner("EsplosioneBomba", {0, 1, 0}, eulerDegrees(-90, 0, 0));
    for (int i : {owner(), other()}) EXPECT_EQ(match(i).interface().VibraCam.Vibra, round) << i;
    const float life = copyOn(owner(), "EsplosioneBomba")->get<EsplosioneBomba>()->TempoDistruzione;
    // Stops 0.2 seconds before the end of the blast's life; the 0.4 seconds after that carry the
    // run 0.2 seconds past it.
    sim().run(life - 0.2);
    EXPECT_NE(copyOn(other(), "EsplosioneBomba"), nullptr);
    sim().run(0.4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copyOn(i, "EsplosioneBomba"), nullptr) << i;
  }
}

TEST_F(BombRoom, WithSeveralFlagsTheLowestSlotHoldsTheBombOnEveryClient) {
  const std::array<bool, 4> cases[] = {
      {false, true, true, false}, {true, false, false, true}, {false, false, true, true}};
  for (const auto& flags : cases) {
    // Every row flags one of the first three slots, so slot 4 is never the lowest and needs no
    // branch.
    const int lowest = flags[0] ? 1 : flags[1] ? 2 : 3;
    SCOPED_TRACE(lowest);
    owned().BombaPg = flags;
    ticks();
    for (int i : {owner(), other()}) {
      EXPECT_EQ(copyOn(i, "Bomba")->parent(), &avatar(i, lowest)) << i;
      for (int slot = 1; slot <= 4; ++slot)
        EXPECT_FLOAT_EQ(avatar(i, slot).get<MovimentoPg>()->VelMovimento, slot == lowest ? 1.3f : 1.2f)
            << i << " slot " << slot;
    }
  }
}

}  // namespace
}  // namespace party
