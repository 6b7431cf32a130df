/*
 * Drives the rule object of one level at a time, a single frame per step, and compares falls,
 * scores and timers with worked-out values. The fixture binds the score and time texts; a test
 * then writes its starting position into the match state, calls frame(k) and reads the state back.
 * Both the state and the controller live on through a whole test, so a case has to put back what
 * the one before it changed. Timers are mostly set half a frame from their limit, which counts on
 * the next frame being as long as the last.
 */
#include <gtest/gtest.h>

#include "game/minigames/Bomba.h"
#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

using Four = std::array<int, 4>;
using Falls = std::array<bool, 4>;

// The level rules straight on the controller of the real scene, with crafted scores, falls
// and timers; the round's texts bound as the start of play binds them.
class LevelRules : public test::MatchClient {
 protected:
  LevelRules() {
    // Holds pointers to the interface's own references, so the loop fills the real fields and not
    // copies. Slot 1 goes with index 0 and the object "Punt1", slot 4 with index 3 and "Punt4".
    const std::array<Ref<UIText>*, 4> boxes{&m().interface().PuntT[Slot(1)], &m().interface().PuntT[Slot(2)],
                                            &m().interface().PuntT[Slot(3)], &m().interface().PuntT[Slot(4)]};
    for (int slot = 1; slot <= 4; ++slot)
      *boxes[static_cast<std::size_t>(slot - 1)] = scene().find("Punt" + std::to_string(slot))->getInChildren<UIText>();
    m().interface().TestoTempoLivello = scene().find("TempoSecondi")->getInChildren<UIText>();
  }
  party::LevelRules& level(int k) { return *m().rulesOf(k); }
  void falls(Falls f) {
    changeState(m(), [&](MatchState& st) {
      st.Caduto[Slot(1)] = f[0], st.Caduto[Slot(2)] = f[1], st.Caduto[Slot(3)] = f[2], st.Caduto[Slot(4)] = f[3];
    });
  }
  Falls falls() {
    return {m().state().Caduto[Slot(1)], m().state().Caduto[Slot(2)], m().state().Caduto[Slot(3)],
            m().state().Caduto[Slot(4)]};
  }
  // One frame of the level's rule, as the play branch runs it.
  bool frame(int k) {
    // The app goes first so that the rule works with the new frame's time. The question whether
    // the round is over comes last, so a round that the rule finishes is reported by this same
    // call.
    app().frame();
    level(k).frame(m());
    return level(k).ended(m());
  }
  // Length of the last frame run. The base fixture has already run one, so a test can use this
  // before its first frame(k).
  float dt() { return app().time().deltaTime(); }
};

// With exactly one slot still in, the rule puts it out, gives it 2 points and ends the round. In
// the fourth case slot 3 is alone, so the scores become {0, 0, 2, 0} and all four flags are set.
// With two or more in, or none, nothing changes and nobody scores.
TEST_F(LevelRules, TheLastOneInIsSetOutWithTwoPointsMore) {
  struct Case {
    Falls before, after;
    Four scores;
  };
  const Case cases[] = {
      {{false, false, false, false}, {false, false, false, false}, {0, 0, 0, 0}},
      {{true, false, false, false}, {true, false, false, false}, {0, 0, 0, 0}},
      {{true, false, true, false}, {true, false, true, false}, {0, 0, 0, 0}},
      {{true, true, false, true}, {true, true, true, true}, {0, 0, 2, 0}},
      {{false, true, true, true}, {true, true, true, true}, {2, 0, 0, 0}},
      {{true, true, true, true}, {true, true, true, true}, {0, 0, 0, 0}},
  };
  m().levelParts().Livello8.TempoSpawn = 100.0f;  // no wall tick either
  for (int k : {5, 6, 8})
    for (const Case& c : cases) {
      // The cases share one controller, so points from an earlier case would otherwise add up in
      // this one.
      changeState(m(), [&](MatchState& st) { st.PuntAttualiRound = {}; });
      changeState(m(), [&](MatchState& st) {
        // The timer runs down on level 8, where zero would put everyone out, and runs up on 5 and
        // 6, where zero is the furthest from a tick.
        st.TempoLivello = k == 8 ? 30.0f : 0.0f;
      });  // time left on the walls; no tile or hexagon tick
      falls(c.before);
      const bool ended = frame(k);
      EXPECT_EQ(falls(), c.after) << "level " << k;
      EXPECT_EQ(m().state().PuntAttualiRound, c.scores) << "level " << k;
      EXPECT_EQ(ended, c.after == (Falls{true, true, true, true})) << "level " << k << ": ends in the same frame";
    }
}

// All four are out from the start, yet with 10 seconds left the round goes on; it ends when the
// last half frame of time is used up.
TEST_F(LevelRules, TimedLevelsLastTheirTimeWhateverTheFalls) {
  for (int k : {0, 2, 3, 7}) {
    falls({true, true, true, true});
    changeState(m(), [&](MatchState& st) { st.TempoLivello = 10.0f; });
    EXPECT_FALSE(frame(k)) << "level " << k;
    changeState(m(), [&](MatchState& st) { st.TempoLivello = dt() / 2; });
    if (k == 3) m().levelParts().Livello3.OggettiDroppabili.clear();  // nothing falls on a bare timer
    EXPECT_TRUE(frame(k)) << "level " << k;
  }
}

TEST_F(LevelRules, LabyrinthAndWallsPutEveryoneOutWhenTheTimeRunsOut) {
  for (int k : {1, 8}) {
    // Three are still in, so the rule for the last one left cannot end the walls here and the
    // timer alone decides.
    falls({true, false, false, false});
    changeState(m(), [&](MatchState& st) { st.TempoLivello = 5.0f; });
    EXPECT_FALSE(frame(k)) << "level " << k;
    changeState(m(), [&](MatchState& st) { st.TempoLivello = dt() / 2; });
    EXPECT_TRUE(frame(k)) << "level " << k;
    EXPECT_EQ(falls(), (Falls{true, true, true, true}));
  }
  falls({true, true, true, true});
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 20.0f; });
  EXPECT_TRUE(frame(1)) << "all four at the finish end the labyrinth at once";
}

TEST_F(LevelRules, SurvivorTicksOfHexagonsTilesAndWalls) {
  falls({false, true, false, false});
  changeState(m(), [&](MatchState& st) { st.PuntAttualiRound = {}; });
  // The frame adds dt, which brings the timer to 0.5 + dt / 2, just past the tick. Slot 2 is out
  // and stays at 0 while the others get 1 point.
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 0.5f - dt() / 2; });
  frame(6);
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{1, 0, 1, 1})) << "hexagons: past half a second";

  m().levelParts().Livello5.BombeAttivabili = 0;
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 2.5f - dt() / 2; });
  frame(5);
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{2, 0, 2, 2}));
  EXPECT_EQ(m().levelParts().Livello5.BombeAttivabili, 1) << "one explosion more each tick";
  // The tick sets the timer back to zero and drops the half frame it had run over.
  EXPECT_EQ(m().state().TempoLivello, 0.0f);

  // Walls: a tick exactly at the interval does not count; the next one does.
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 30.0f; });
  m().levelParts().Livello8.Muro.clear();
  changeState(m(), [&](MatchState& st) { st.Livello8.TempoSpawnOggetto = 1.0f; });
  // The first frame brings the counter from 1 to 1 + dt, the same sum as this limit, so the two
  // are equal and no tick comes. The second frame goes past it, scores a point for those still in
  // and restarts the counter at 0.
  m().levelParts().Livello8.TempoSpawn = 1.0f + dt();
  frame(8);
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{2, 0, 2, 2}));
  frame(8);
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{3, 0, 3, 3}));
  EXPECT_EQ(m().state().Livello8.TempoSpawnOggetto, 0.0f);
}

TEST_F(LevelRules, EachBombBlastsItsHolderAndTheLastOneLeftEndsTheRound) {
  SceneObject* bomb = scene().spawn("Bomba");
  ASSERT_NE(bomb, nullptr);
  auto& lv = m().levelParts().Livello4;
  lv.Bomba = bomb;
  lv.BombaScript = bomb->get<Bomba>();
  falls({true, false, false, false});
  changeState(m(), [&](MatchState& st) { st.PuntAttualiRound = {}; });
  // Index 0 stands for slot 1, so the holder here is slot 2.
  lv.BombaScript->BombaPg = {false, true, false, false};
  changeState(m(), [&](MatchState& st) { st.TempoLivello = dt() / 2; });
  EXPECT_FALSE(frame(4));
  EXPECT_EQ(falls(), (Falls{true, true, false, false})) << "the holder is out";
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{0, 0, 1, 1})) << "the two still in score";
  EXPECT_EQ(m().state().TempoLivello, 15.0f) << "a new fuse";
  const auto& holders = lv.BombaScript->BombaPg;
  ASSERT_EQ(std::count(holders.begin(), holders.end(), true), 1) << "a new holder among those still in";
  EXPECT_FALSE(holders[0] || holders[1]);

  // The new holder may be slot 3 or slot 4. The next blast takes that one, so the survivor is the
  // other: index 3 if slot 3 holds the bomb, else index 2.
  const std::size_t survivor = holders[2] ? 3 : 2;
  changeState(m(), [&](MatchState& st) { st.TempoLivello = dt() / 2; });
  EXPECT_TRUE(frame(4)) << "the blast leaves one in: out with two more, in the same frame";
  Four expected{0, 0, 1, 1};
  // One point for outliving the blast and two for being the last one in. If slot 4 survives, {0,
  // 0, 1, 1} becomes {0, 0, 1, 4}.
  expected[survivor] += 1 + 2;
  EXPECT_EQ(m().state().PuntAttualiRound, expected);

  // A fall between two blasts that leaves one in waits for the next blast.
  falls({true, true, true, false});
  changeState(m(), [&](MatchState& st) { st.PuntAttualiRound = {}; });
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 10.0f; });
  // On levels 5, 6 and 8 the same falls end the round at once; here, with 10 seconds on the fuse,
  // slot 4 stays in and scores nothing yet.
  EXPECT_FALSE(frame(4));
  EXPECT_EQ(m().state().PuntAttualiRound, (Four{0, 0, 0, 0}));
}

}  // namespace
}  // namespace party
