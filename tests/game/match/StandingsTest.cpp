/*
 * Checks how scores turn into round points and how match totals turn into places, a sentence and
 * coins. The first test calls roundPoints on plain arrays; the Placement tests write totals and
 * seats into a real match, run CalcoloPosizionePartitaFinita and read the interface it fills. Both
 * follow the same tie rule.
 */
#include <gtest/gtest.h>

#include "game/match/Standings.h"
#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

using Four = std::array<int, 4>;

TEST(Standings, RoundPointsFollowTheTieTable) {
  struct Case {
    Four scores, points;
  };
  // Equal scores share their points and the next lower score gets 20 less: 9 5 5 1 gives 80 60 60
  // 40. Two pairs are the exception, as 7 7 2 2 gives 80 80 40 40 and not 60. In the last row the
  // difference of the extremes does not fit an int, so ranking by subtraction would overflow.
  const Case cases[] = {
      {{5, 3, 2, 1}, {80, 60, 40, 20}},
      {{1, 2, 3, 5}, {20, 40, 60, 80}},
      {{0, 0, 0, 0}, {80, 80, 80, 80}},
      {{7, 7, 2, 2}, {80, 80, 40, 40}},
      {{2, 7, 2, 7}, {40, 80, 40, 80}},
      {{4, 4, 4, 1}, {80, 80, 80, 60}},
      {{4, 1, 1, 1}, {80, 60, 60, 60}},
      {{6, 6, 3, 0}, {80, 80, 60, 40}},
      {{0, -5, 0, 3}, {60, 40, 60, 80}},
      {{9, 5, 5, 1}, {80, 60, 60, 40}},
      {{9, 5, 1, 1}, {80, 60, 40, 40}},
      {{-3, -3, -7, -7}, {80, 80, 40, 40}},
      {{2147483647, -2147483647 - 1, 0, 0}, {80, 40, 60, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(roundPoints(c.scores), c.points)
        << c.scores[0] << " " << c.scores[1] << " " << c.scores[2] << " " << c.scores[3];
}

// The final placement on the real scene: texts, the local sentence, coins and the balance.
class Placement : public test::MatchClient {};

TEST_F(Placement, PlacesSentenceAndCoinsFollowTheTieTable) {
  struct Case {
    Four totals;
    int slot;
    bool bots;
    std::array<const char*, 4> places;
    const char* sentence;
    int coins;
  };
  // Places 1 to 4 pay 50, 40, 30 and 20 coins. A tie moves the pay too: after three equal totals
  // slot 4 is second and gets 40, while behind a first pair slot 3 is third and gets 30.
  const Case cases[] = {
      {{240, 200, 180, 120}, 2, false, {"1°", "2°", "3°", "4°"}, "you finished second", 40},
      {{200, 200, 140, 140}, 3, false, {"1°", "1°", "3°", "3°"}, "you finished third", 30},
      {{180, 180, 180, 180}, 4, false, {"1°", "1°", "1°", "1°"}, "you finished first", 50},
      {{180, 180, 180, 120}, 4, false, {"1°", "1°", "1°", "2°"}, "you finished second", 40},
      {{240, 160, 160, 160}, 1, true, {"1°", "2°", "2°", "2°"}, "you finished first", 50},
      {{100, 220, 160, 60}, 4, true, {"3°", "1°", "2°", "4°"}, "you finished fourth", 20},
      {{200, 140, 140, 120}, 4, false, {"1°", "2°", "2°", "3°"}, "you finished third", 30},
  };
  for (const Case& c : cases) {
    changeState(m(), [&](MatchState& st) { st.PuntTotali.values = c.totals; });
    changeSeats(m(), [&](Seats& st) { st.NumGiocatore = c.slot; });
    changeSeats(m(), [&](Seats& st) { st.Bot[Slot(2)] = st.Bot[Slot(3)] = st.Bot[Slot(4)] = c.bots; });
    m().interface().Shop.SoldiTotali = 100;
    // All rows share one scene, so without this a sentence left by the row before could pass for
    // this one's.
    m().interface().Round.Posizione->text.clear();
    m().CalcoloPosizionePartitaFinita();
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(m().interface().Round.PosPgPartitaTerminata[k]->text, c.places[k]) << c.sentence;
    EXPECT_EQ(m().interface().Round.Posizione->text, c.sentence);
    EXPECT_EQ(m().interface().Round.SoldiPartita, c.coins);
    EXPECT_EQ(m().interface().Shop.SoldiTotali, 100 + c.coins);
    EXPECT_EQ(m().interface().Round.SoldiTotAnim, 100.0f) << "the count-up starts from the balance before the match";
    EXPECT_EQ(m().interface().Round.SoldiRoundFinito->text, "+" + std::to_string(c.coins));
  }
}

TEST_F(Placement, ASlotOutsideOneToFourLeavesTheSentenceAndTheCoins) {
  changeState(m(), [&](MatchState& st) { st.PuntTotali = {240, 200, 180, 120}; });
  m().interface().Round.Posizione->text = "earlier";
  // No place pays 7, so finding it afterwards shows that the coins were not written.
  m().interface().Round.SoldiPartita = 7;
  changeSeats(m(), [&](Seats& st) { st.NumGiocatore = 0; });
  m().CalcoloPosizionePartitaFinita();
  // The places do not depend on the local slot, so they are filled in even when it is 0.
  EXPECT_EQ(m().interface().Round.PosPgPartitaTerminata[0]->text, "1°");
  EXPECT_EQ(m().interface().Round.Posizione->text, "earlier");
  EXPECT_EQ(m().interface().Round.SoldiPartita, 7);
}

}  // namespace
}  // namespace party
