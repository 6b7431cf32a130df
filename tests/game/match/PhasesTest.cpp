#include <gtest/gtest.h>

#include <map>

#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

class Phases : public test::MatchClient {
 protected:
  // One whole draw of the round after r1 and r2 (-1: not drawn), on the owner; returns the level.
  int draw(int r1, int r2) {
    changeState(m(), [&](MatchState& st) { st.LvRound1 = r1, st.LvRound2 = r2, st.LvRound3 = -1; });
    setFlag(m(), &PhaseFlags::SelezioneLivello, true);
    changeFlags(m(), [](PhaseFlags& f) { f.TempoAttuale = 0.0f; });
    const auto drawn = [&] {
      const MatchState& st = m().state();
      return r1 == -1 ? st.LvRound1 : r2 == -1 ? st.LvRound2 : st.LvRound3;
    };
    for (int f = 0; drawn() == -1 && f < 100; ++f) frames(1);
    const int level = drawn();
    // The icons take one step a frame, then the countdown starts; back to no phase after it.
    changeFlags(m(), [](PhaseFlags& f) { f.TempoAttuale = 10.0f; });
    for (int f = 0; m().flags().SelezioneLivello && f < 100; ++f) frames(1);
    EXPECT_TRUE(m().flags().IniziaRound);
    setFlag(m(), &PhaseFlags::IniziaRound, false);
    if (level >= 0 && level < 9) m().interface().Livelli[static_cast<std::size_t>(level)]->setActive(false);
    return level;
  }

  // Each allowed level equally likely: a chi-square test at the 0.1% level, on a fixed seed.
  void expectEvenOver(const std::map<int, int>& counts, int allowed, int draws, double critical) {
    EXPECT_EQ(static_cast<int>(counts.size()), allowed);
    const double expected = static_cast<double>(draws) / allowed;
    double chi2 = 0;
    for (const auto& [level, n] : counts) chi2 += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi2, critical);
  }
};

TEST_F(Phases, TheDrawNeverRepeatsALevelAndGivesEveryAllowedOneEqualChances) {
  std::map<int, int> second, third;
  constexpr int kDraws = 350;
  for (int i = 0; i < kDraws; ++i) {
    const int s = draw(4, -1);
    EXPECT_NE(s, 4);
    ++second[s];
    const int t = draw(2, 5);
    EXPECT_TRUE(t != 2 && t != 5) << t;
    ++third[t];
  }
  expectEvenOver(second, 8, kDraws, 24.32);
  expectEvenOver(third, 7, kDraws, 22.46);
}

TEST_F(Phases, WithEveryRoundDrawnTheRoundPlaysTheLevelAlreadyChosen) {
  changeState(m(), [&](MatchState& st) { st.LvRound1 = 1, st.LvRound2 = 3, st.LvRound3 = 8; });
  changeState(m(), [&](MatchState& st) { st.LivelloSel = 6; });
  setFlag(m(), &PhaseFlags::SelezioneLivello, true);
  changeFlags(m(), [](PhaseFlags& f) { f.TempoAttuale = 10.0f; });
  for (int f = 0; m().flags().SelezioneLivello && f < 100; ++f) frames(1);
  EXPECT_EQ(m().state().LivelloSel, 6);
  EXPECT_EQ((std::array<int, 3>{m().state().LvRound1, m().state().LvRound2, m().state().LvRound3}),
            (std::array<int, 3>{1, 3, 8}));
  EXPECT_TRUE(m().interface().Livelli[6]->activeSelf()) << "the level chosen before is switched on";
  EXPECT_EQ(m().interface().GraficaMenu.GuidaLivello->text, m().interface().GuidaLivello[6]);
}

TEST_F(Phases, TheCountdownShowsFiveToOneThenStartWithOneCuePerFrame) {
  // The player's avatar with its joystick, as its owner has it.
  SceneObject* avatar = scene().spawn("Pg10", m().interface().Pos[Slot(1)]->transform().position());
  ASSERT_NE(avatar, nullptr);
  frames(1);
  avatar->findChild("CanvasPg")->setActive(true);
  changeState(m(), [&](MatchState& st) { st.LivelloSel = 2; });
  m().interface().Livelli[2]->setActive(true);
  setFlag(m(), &PhaseFlags::IniziaRound, true);
  changeState(m(), [&](MatchState& st) { st.TempoSelLivello = 5.49f; });
  const UIText& shown = *m().interface().GraficaMenu.TempoColldownStart;
  frames(1);
  EXPECT_EQ(shown.text, "5");
  changeState(m(), [&](MatchState& st) { st.Caduto[Slot(1)] = true; });
  // One frame jumps over the cue points at 3.5 and 2.5: one cue now, the other (which clears
  // the fall flags) in the next frame.
  changeState(m(), [&](MatchState& st) { st.TempoSelLivello = 2.4f; });
  frames(1);
  EXPECT_EQ(shown.text, "2");
  EXPECT_TRUE(m().state().Caduto[Slot(1)]) << "the 2.5 cue waits a frame";
  frames(1);
  EXPECT_FALSE(m().state().Caduto[Slot(1)]);
  changeState(m(), [&](MatchState& st) { st.TempoSelLivello = 1.2f; });
  frames(1);
  EXPECT_EQ(shown.text, "1");
  changeState(m(), [&](MatchState& st) { st.TempoSelLivello = 0.5f; });
  frames(1);
  EXPECT_EQ(shown.text, "START");
  EXPECT_TRUE(m().flags().IniziaRound);
  for (int f = 0; m().flags().IniziaRound && f < 60; ++f) frames(1);
  EXPECT_TRUE(m().flags().RoundInCorso);
  EXPECT_EQ(m().state().TempoLivello, 45.0f);
  EXPECT_EQ(m().interface().TestoTempoLivello.get(), scene().find("TempoSecondi")->getInChildren<UIText>());
}

}  // namespace
}  // namespace party
