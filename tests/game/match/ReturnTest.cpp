/*
 * Checks RicaricaGioco, the call that takes a client from a match back to the menu. The first test
 * fills seats, flags, match state, interface and level parts with values a match could leave
 * behind, makes the call once and compares them with their starting values. The total of coins is
 * the exception, since it has to survive. The second test makes the same call in a scene that
 * holds no ball.
 */
#include <gtest/gtest.h>

#include "game/services/Pubblicita.h"
#include "platform/input/Input.h"
#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

class Return : public test::MatchClient {};

TEST_F(Return, EveryMatchValueGoesBackAndTheLeaversNamesAreBlankAndWhite) {
  Multiplayer& c = m();
  // Labels count from 0, so index 1 is the label of seat 2, the same seat that is marked as
  // disconnected below.
  c.interface().NomiPgT[1]->text = "anna Disconnected";
  c.interface().NomiPgT[1]->color = Color{1, 0, 0, 1};
  changeSeats(c, [&](Seats& st) { st.Discon[Slot(2)] = st.Bot[Slot(3)] = true; });
  setFlag(c, &PhaseFlags::AdsOroVista, true);
  changeSeats(c, [&](Seats& st) { st.NumGiocatore = 3, st.Pg[Slot(2)] = 5; });
  changeState(c, [](MatchState& st) {
    st.Caduto[Slot(4)] = true;
    st.LvRound1 = 4, st.LvRound2 = 10, st.LvRound3 = 10;
    st.LivelloSel = 8;
    st.TempoSelLivello = -4.0f, st.TempoLivello = 0.0f;
    st.PuntTotali = {200, 140, 80, 60};
    st.PuntRound = {80, 60, 40, 20};
    st.PuntTotaliAnim = {200, 140, 80, 60};
    st.Livello4.PgBomba = 2, st.Livello8.MuroRandom = 3, st.Livello1.LabRandom = 2;
  });
  c.interface().Round.SoldiPartita = 40;
  // The total already stands at 140 and has to come through unchanged: the call clears the 40
  // coins of the match without adding them to it.
  c.interface().Shop.SoldiTotali = 140;
  c.levelParts().Livello5.BombeAttivabili = 6;
  c.interface().Livelli[5]->setActive(true);
  c.interface().GraficaMenu.LvFatti[5]->setActive(true);
  c.object().get<Pubblicita>()->Oro = true;
  // The test registers the axis itself, in place of a joystick, so that the check after the call
  // has something to find released.
  auto& axes = app().get<Input>().axes();
  (void)axes.registerAxis("Horizontal1");

  c.RicaricaGioco();
  EXPECT_EQ(c.interface().NomiPgT[1]->text, "");
  EXPECT_EQ(c.interface().NomiPgT[1]->color, colors::white);
  EXPECT_FALSE(c.seats().Discon[Slot(2)] || c.seats().Bot[Slot(3)] || c.state().Caduto[Slot(4)] ||
               c.flags().AdsOroVista);
  EXPECT_EQ((std::array<int, 3>{c.state().LvRound1, c.state().LvRound2, c.state().LvRound3}),
            (std::array<int, 3>{-1, -1, -1}));
  EXPECT_EQ((std::array<int, 3>{c.state().LivelloSel, c.seats().NumGiocatore, c.seats().Pg[Slot(2)]}),
            (std::array<int, 3>{0, 0, 0}));
  // The two clocks go back to full starting values, not to zero: 7 s from -4 and 45 s from 0.
  EXPECT_EQ(c.state().TempoSelLivello, 7.0f);
  EXPECT_EQ(c.state().TempoLivello, 45.0f);
  // An empty initializer makes an array of zeros, so all four seats are compared at once.
  EXPECT_EQ(c.state().PuntTotali, (std::array<int, 4>{}));
  EXPECT_EQ(c.state().PuntRound, (std::array<int, 4>{}));
  EXPECT_EQ(c.state().PuntTotaliAnim, (std::array<float, 4>{}));
  EXPECT_EQ(c.interface().Round.SoldiPartita, 0);
  EXPECT_EQ((std::array<int, 4>{c.state().Livello4.PgBomba, c.levelParts().Livello5.BombeAttivabili,
                                c.state().Livello8.MuroRandom, c.state().Livello1.LabRandom}),
            (std::array<int, 4>{}));
  EXPECT_FALSE(c.interface().Livelli[5]->activeSelf());
  EXPECT_FALSE(c.interface().GraficaMenu.LvFatti[5]->activeSelf());
  EXPECT_FALSE(c.object().get<Pubblicita>()->Oro);
  EXPECT_FALSE(axes.registered("Horizontal1")) << "the joysticks' axes are free for the next match";
  EXPECT_EQ(c.interface().Shop.SoldiTotT->text, "140") << "the shop shows the coins won";
}

TEST_F(Return, AReturnAfterAMatchWithoutTheBallStillCompletes) {
  // Makes sure the scene really has no ball; with one present, the call below would not cover this
  // case.
  ASSERT_EQ(scene().find("Palla(Clone)"), nullptr);
  m().RicaricaGioco();
  EXPECT_EQ(m().phase(), Multiplayer::Phase::Menu);
  EXPECT_TRUE(m().levelParts().Livello6.PianiDiGiocoCreato) << "the floors are rebuilt anyway";
}

}  // namespace
}  // namespace party
