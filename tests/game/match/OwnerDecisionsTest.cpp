/*
 * Checks the owner's decisions as plain functions that take a MatchState and return a new one. Two
 * tests use hand-made states for survivors, the last one standing and the drawing of levels. The
 * third runs a real game and replays its draws, round timer and ranking on a separate state, step
 * by step, comparing the two as they go.
 */
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/OwnerDecisions.h"
#include "game/match/Standings.h"
#include "platform/app/App.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using Phase = Multiplayer::Phase;

// Every slot starts with 1 point, so an added point shows as 2, the bonus of two as 3, and a score
// that was wrongly reset would show as well.
MatchState outs(bool a, bool b, bool c, bool d) {
  MatchState s;
  s.Caduto.values = {a, b, c, d};
  s.PuntAttualiRound.values = {1, 1, 1, 1};
  return s;
}

TEST(OwnerDecisions, SurvivorsAndTheLastOneStanding) {
  struct Case {
    MatchState before;
    std::array<int, 4> survivors, lastOut;
    std::array<bool, 4> outAfterLast;
  };
  const Case cases[] = {
      {outs(false, false, false, false), {2, 2, 2, 2}, {1, 1, 1, 1}, {false, false, false, false}},
      {outs(true, false, true, true), {1, 2, 1, 1}, {1, 3, 1, 1}, {true, true, true, true}},
      {outs(true, false, false, true), {1, 2, 2, 1}, {1, 1, 1, 1}, {true, false, false, true}},
      {outs(true, true, true, true), {1, 1, 1, 1}, {1, 1, 1, 1}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    // Both functions start from the same untouched state, so their points do not add up. With slot
    // 2 alone in, survivorsScore gives it 2 and lastOneOut gives it 3 and puts it out.
    EXPECT_EQ(owner::survivorsScore(c.before).PuntAttualiRound, c.survivors);
    const MatchState last = owner::lastOneOut(c.before);
    EXPECT_EQ(last.PuntAttualiRound, c.lastOut);
    EXPECT_EQ(last.Caduto, c.outAfterLast);
  }
}

TEST(OwnerDecisions, ALevelPlayedThisMatchIsRefusedAndStaysShownUntilTheNextTry) {
  MatchState s;
  owner::Draw d = owner::drawLevel(s, 4);
  ASSERT_TRUE(d.stands);
  // The second try carries on from the state the first one returned. The refusal still shows level
  // 4 but leaves the count of drawn rounds at 1.
  d = owner::drawLevel(d.state, 4);
  EXPECT_FALSE(d.stands);
  EXPECT_EQ(d.state.LivelloSel, 4);
  EXPECT_EQ(owner::roundBeingDrawn(d.state), 1);
  d = owner::drawLevel(d.state, 7);
  ASSERT_TRUE(d.stands);
  for (int played : {4, 7}) EXPECT_FALSE(owner::drawLevel(d.state, played).stands) << played;
  d = owner::drawLevel(d.state, 0);
  ASSERT_TRUE(d.stands);
  EXPECT_EQ(owner::roundBeingDrawn(d.state), 3);
  EXPECT_FALSE(owner::drawLevel(d.state, 2).stands) << "three rounds, three levels";
  // The refused fourth draw was not stored in d, so this is still the third round's level; 0
  // counts as a level like the others.
  EXPECT_EQ(d.state.LvRound3, 0);
}

TEST(OwnerDecisions, RunAloneTheyTimeRankAndDrawAWholeMatchAsTheOwnersGameDid) {
  // The owner's game plays against bots; beside it the decisions run on a bare state, with no
  // controller, no interface and no scene, fed only what happened: the level each draw came to,
  // the frame's time, the scores at each round's end.
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 5;
  o.dataDir = dir.path();
  content::Simulation sim(o, wiring::inMemoryRooms());
  const Multiplayer& game = sim.match(0);

  MatchState alone;
  Phase was = game.phase();
  int shown = game.state().LivelloSel, rounds = 0, timedFrames = 0;
  std::optional<float> timer;
  while (sim.seconds() < 400.0 && was != Phase::MatchEnd) {
    sim.step();
    const MatchState& real = game.state();
    const Phase now = game.phase();
    // A draw shows as a new level in LivelloSel, or as the round's level set to the one shown.
    const bool drewHere = real.LivelloSel != shown || owner::roundBeingDrawn(real) > rounds;
    // Once a draw stands, the count for the replayed state is rounds + 1, which closes this branch
    // until the round has been ranked. A refused try of the number already shown goes unseen, but
    // it would not change the state either.
    if (now == Phase::Draw && owner::roundBeingDrawn(alone) == rounds && drewHere) {
      const owner::Draw d = owner::drawLevel(alone, real.LivelloSel);
      EXPECT_EQ(d.stands, owner::roundBeingDrawn(real) > rounds) << "level " << real.LivelloSel;
      alone = d.state;
    }
    shown = real.LivelloSel;
    if (now == Phase::Play && was != Phase::Play) {
      // Only rounds with the standard length are followed. For the others the timer stays empty
      // and the branch below is skipped.
      timer = game.rulesOf(alone.LivelloSel)->roundSeconds();
      if (timer != LevelRules::kRoundSeconds) timer.reset();  // the bomb's fuse starts again at zero
      alone.TempoLivello = timer.value_or(0.0f);
    } else if (now == Phase::Play && timer) {
      alone = owner::roundTimerDown(alone, sim.client(0).app->time().deltaTime());
      // Exact equality holds because both sides take the same frame times from the same starting
      // value.
      ASSERT_EQ(alone.TempoLivello, real.TempoLivello) << "round " << rounds + 1;
      ++timedFrames;
    }
    if (was == Phase::Play && now != Phase::Play) {
      // The scores come from play, which is not replayed, so they are copied before the ranking.
      // The totals are never copied, so an error in one round would carry into the next.
      alone.PuntAttualiRound = real.PuntAttualiRound;
      alone = owner::rankRound(alone);
      EXPECT_EQ(alone.PuntRound, real.PuntRound) << "round " << rounds + 1;
      EXPECT_EQ(alone.PuntTotali, real.PuntTotali) << "round " << rounds + 1;
      ++rounds;
    }
    was = now;
  }
  // The loop also stops at 400 seconds, so this tells a finished match from one that ran out of
  // time.
  ASSERT_EQ(was, Phase::MatchEnd);
  EXPECT_EQ(rounds, 3);
  EXPECT_GT(timedFrames, 0) << "the seed's match has a timed round";
  EXPECT_EQ(alone.LvRound1, game.state().LvRound1);
  EXPECT_EQ(alone.LvRound2, game.state().LvRound2);
  EXPECT_EQ(alone.LvRound3, game.state().LvRound3);
  EXPECT_EQ(standing(alone.PuntTotali.values), standing(game.state().PuntTotali.values));
}

}  // namespace
}  // namespace party
