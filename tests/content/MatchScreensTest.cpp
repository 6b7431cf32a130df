/*
 * Drives the match screens of a headless client by writing phase flags, match state and widget
 * values straight into the match object, then running frames and reading back what is on show. The
 * order is the same throughout: write, let at least one frame pass, read, because the screens
 * follow the state from frame to frame. Screens are bools on the Canvas controller and panels are
 * bools on the camera rig's controller, so a full picture needs both. The later tests look past
 * the bools at fade levels, row offsets, bar widths, colours and the pose of an avatar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "content/client/GameClient.h"
#include "content/objects/AvatarPose.h"
#include "content/screens/ResultsScreen.h"
#include "content/screens/SlotBadge.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

// These names are looked up as bools on the Canvas controller. A screen missing from both arrays
// is invisible to shown(), so the phase test could not notice it being on.
const std::array<const char*, 6> kScreens{"Menu", "Stato", "Partita", "Sorteggio", "Conteggio", "Risultati"};
// The search and the final results are menu panels, on the camera rig's controller.
const std::array<const char*, 2> kPanels{"Play", "PartitaFinita"};

// Sets the rig's bool, which is separate from the phase flag of the same name: the match end case
// has to set both.
void finalResults(Multiplayer& m, bool shown) {
  m.interface().GraficaMenu.CameraUI->get<AnimationController>()->setBool("PartitaFinita", shown);
}

// A headless game client on the real scene, showing the main menu.
class MatchScreens : public test::MatchClient {
 protected:
  // The phases stay as a test sets them: the screens are under test, not the controller.
  void SetUp() override { m().setEnabled(false); }

  AnimationController& screens() { return *object("Canvas").get<AnimationController>(); }
  AnimationController& rig() { return *m().interface().GraficaMenu.CameraUI->get<AnimationController>(); }
  // Gathers the bools that are on from both controllers. Comparing the whole set makes a test fail
  // on an extra screen as well as on a missing one. It reads the switches, not how far a screen
  // has faded in; screens().shown(name) gives that level.
  std::set<std::string> shown() {
    std::set<std::string> on;
    for (const char* s : kScreens)
      if (screens().getBool(s)) on.insert(s);
    for (const char* s : kPanels)
      if (rig().getBool(s)) on.insert(s);
    return on;
  }
  // The path is relative to the first result row, so "Barra/Prima" is a part of that row's bar.
  // Each lookup is dereferenced at once, so the path must exist.
  float width(const std::string& path) { return object("Riga1").findChild(path)->get<UIRect>()->size.x; }
};

TEST_F(MatchScreens, EachPhaseShowsItsScreens) {
  // Looked up once while the menu is still showing and then held, since most cases below switch
  // the figure off and the scene finds active objects only.
  const Ref<SceneObject> menuFigure = &object("PgMenu");
  struct Case {
    const char* phase;
    std::function<void(Multiplayer&)> set;
    std::set<std::string> shown;
    int frames = 1;  // the countdown waits for the draw to go
  };
  const std::vector<Case> cases{
      {"menu", [](Multiplayer&) {}, {"Menu"}},
      {"search", [](Multiplayer& m) { setFlag(m, &PhaseFlags::RicercaGiocatori, true); }, {"Play", "Stato"}},
      {"seated",
       [](Multiplayer& m) { setFlag(m, &PhaseFlags::PartitaIniziata, true); },
       {"Stato", "Partita", "Sorteggio"}},
      {"draw",
       [](Multiplayer& m) { setFlag(m, &PhaseFlags::SelezioneLivello, true); },
       {"Stato", "Partita", "Sorteggio"}},
      {"countdown", [](Multiplayer& m) { setFlag(m, &PhaseFlags::IniziaRound, true); }, {"Partita", "Conteggio"}, 30},
      {"START into play",
       [](Multiplayer& m) {
         // This case and the next set the same flag and differ only in the timer: at -0.3 the
         // Conteggio screen is still on, at -2.0 it has gone.
         setFlag(m, &PhaseFlags::RoundInCorso, true);
         changeState(m, [&](MatchState& st) { st.TempoSelLivello = -0.3f; });
       },
       {"Partita", "Conteggio"}},
      {"play",
       [](Multiplayer& m) {
         setFlag(m, &PhaseFlags::RoundInCorso, true);
         changeState(m, [&](MatchState& st) { st.TempoSelLivello = -2.0f; });
       },
       {"Partita"}},
      {"results", [](Multiplayer& m) { setFlag(m, &PhaseFlags::CalcoloPunti, true); }, {"Partita", "Risultati"}},
      {"match end",
       [](Multiplayer& m) {
         setFlag(m, &PhaseFlags::PartitaFinita, true);
         finalResults(m, true);
       },
       {"Partita", "PartitaFinita"}},
      {"after the match",
       [](Multiplayer& m) {
         // No phase flag is set, just as in the menu case. What differs is the level left in
         // LvRound1 and the panel's bool, and with these the Menu screen must stay off.
         changeState(m, [&](MatchState& st) { st.LvRound1 = 3; });
         finalResults(m, true);
       },
       {"PartitaFinita"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // Starts from a copy of the current flags so that anything else they hold survives, and clears
    // the seven phases together, so that no case inherits the phase of the one before.
    PhaseFlags none = m().flags();
    none.RicercaGiocatori = none.PartitaIniziata = none.SelezioneLivello = none.IniziaRound = none.RoundInCorso =
        none.CalcoloPunti = none.PartitaFinita = false;
    m().adopt(none);
    // Undoes the level set by the last case. The timer TempoSelLivello is not reset here, so a
    // case that depends on it sets it itself.
    changeState(m(), [&](MatchState& st) { st.LvRound1 = -1; });
    finalResults(m(), false);
    c.set(m());
    frames(c.frames);
    EXPECT_EQ(shown(), c.shown);
    // The menu's big figure would stand in front of the podium in a match.
    EXPECT_EQ(menuFigure->activeSelf(), c.shown.contains("Menu"));
  }
}

TEST_F(MatchScreens, TheReturnControlClosesTheFinalResultsAndTheMenuComesBack) {
  // Undoes the disabling in SetUp: here the controller runs along with the screens.
  m().setEnabled(true);
  rig().setBool("PartitaFinita", true);
  // Three levels are on record and no phase flag is set by the test. The panel must survive a
  // frame of the running controller before the click is tried.
  changeState(m(), [&](MatchState& st) { st.LvRound1 = 4, st.LvRound2 = 0, st.LvRound3 = 7; });
  frames(1);
  EXPECT_EQ(shown(), std::set<std::string>{"PartitaFinita"});
  object("RicaricaGioco").get<Button>()->click();
  frames(1);
  EXPECT_FALSE(rig().getBool("PartitaFinita"));
  EXPECT_EQ(shown(), std::set<std::string>{"Menu"});
}

// From the draw to the countdown the overlays take turns: the countdown's title and number come
// in only once the draw's row and its status line have gone.
TEST_F(MatchScreens, TheDrawAndTheCountdownAreNeverShownTogether) {
  setFlag(m(), &PhaseFlags::SelezioneLivello, true);
  frames(30);
  // Without this check the loop below could pass simply because the draw never came in.
  ASSERT_GT(screens().shown("Sorteggio"), 0.99f);
  // Both flags change before the next frame runs, so the screens meet the move from draw to
  // countdown as one step.
  setFlag(m(), &PhaseFlags::SelezioneLivello, false);
  setFlag(m(), &PhaseFlags::IniziaRound, true);
  for (int f = 0; f < 60; ++f) {
    frames(1);
    // The larger level counts, so either one lingering is enough: with the row at 0 and the status
    // line at 0.1, the countdown must still be at exactly 0. Each frame is checked because an
    // overlap may last only one.
    const float draw = std::max(screens().shown("Sorteggio"), screens().shown("Stato"));
    EXPECT_FALSE(draw > 0.0f && screens().shown("Conteggio") > 0.0f) << "frame " << f;
  }
  // Taking turns must also end with the countdown fully in, not with an empty screen.
  EXPECT_GT(screens().shown("Conteggio"), 0.99f);
}

TEST_F(MatchScreens, EveryElementTheMatchWritesOrSwitchesIsThereAndThePlayingInterfaceStartsHidden) {
  const auto& ui = m().interface().GraficaMenu;
  ASSERT_EQ(ui.Lv.size(), 9u);
  ASSERT_EQ(ui.LvFatti.size(), 9u);
  for (const auto& mark : ui.LvFatti) EXPECT_FALSE(mark->activeSelf());
  ASSERT_EQ(m().interface().GuidaLivello.size(), 9u);
  // A set drops duplicates, so two equal guide lines would leave 8 entries and fail.
  EXPECT_EQ(std::set<std::string>(m().interface().GuidaLivello.begin(), m().interface().GuidaLivello.end()).size(), 9u);
  // About what one line of the countdown's guide band holds.
  for (const auto& line : m().interface().GuidaLivello) EXPECT_LE(line.size(), 66u) << line;
  EXPECT_TRUE(ui.TempoColldownStart && ui.GuidaLivello && ui.TempoCooldownLivelli);
  const auto& r = m().interface().Round;
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(r.PuntRoundT[i] && r.PuntT[i] && r.PosPgPartitaTerminata[i]) << i;
  EXPECT_TRUE(r.Posizione && r.SoldiRoundFinito && r.SoldiTotRoundFinito && r.GemmeTotRoundFinito);

  for (int slot = 1; slot <= 4; ++slot) {
    SceneObject& box = object("Punt" + std::to_string(slot));
    ASSERT_NE(box.get<UIImage>(), nullptr);
    // The hidden parts are switched off by their component, not by deactivating the object, which
    // is why they can still be found by name.
    EXPECT_FALSE(box.get<UIImage>()->enabled());
    // The first text of the box is the score the match writes, and the slot's shape goes with the box.
    UIText* score = box.getInChildren<UIText>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->object().name(), "Punteggio");
    EXPECT_FALSE(score->enabled());
    UIImage* shape = box.findChild("Forma")->get<UIImage>();
    EXPECT_FALSE(shape->enabled());
    // Only the box's image is switched on. The shape has to follow by itself within one frame.
    box.get<UIImage>()->setEnabled(true);
    frames(1);
    EXPECT_TRUE(shape->enabled());
    EXPECT_EQ(shape->shape, content::slotImageShape(slot));
  }
  for (const char* name : {"Tempo", "TempoSecondi"}) {
    ASSERT_NE(object(name).getInChildren<UIText>(), nullptr) << name;
    EXPECT_FALSE(object(name).getInChildren<UIText>()->enabled()) << name;
  }
  EXPECT_NE(object("SkillPugno").get<Button>(), nullptr);
  for (const char* name : {"SkillPugno", "Anello"}) EXPECT_FALSE(object(name).get<UIImage>()->enabled()) << name;
  EXPECT_EQ(object("Anello").get<UIImage>()->fill, UIImage::Fill::Radial);
}

// Slot 1 has 140 in total, 80 of it from this round, so 60 is the earlier total. Against the full
// bar's 240 that is 60/240 = 0.25, the most the first part may reach.
TEST_F(MatchScreens, TheBarShowsTheEarlierTotalAndGrowsWithTheCountUp) {
  setFlag(m(), &PhaseFlags::CalcoloPunti, true);
  changeState(m(), [&](MatchState& st) { st.PuntTotali[Slot(1)] = 140; });
  changeState(m(), [&](MatchState& st) { st.PuntRound[Slot(1)] = 80; });
  const float full = object("Riga1").findChild("Barra")->get<content::ScoreBar>()->width;
  struct Case {
    float counted;
    // Both shares are measured from the start of the bar, so at a count of 60 they are equal and
    // no gain is visible yet.
    float before, gain;  // widths as shares of the full bar
  };
  // The count runs past each limit in turn: at 10 the first part is still growing (10/240), at 100
  // it rests at 0.25 while the second goes on, and at 300 the second stops at the full width.
  for (const Case c : {Case{60, 0.25f, 0.25f}, Case{100, 0.25f, 100 / 240.0f}, Case{140, 0.25f, 140 / 240.0f},
                       Case{300, 0.25f, 1.0f}, Case{10, 10 / 240.0f, 10 / 240.0f}}) {
    SCOPED_TRACE(c.counted);
    changeState(m(), [&](MatchState& st) { st.PuntTotaliAnim[Slot(1)] = c.counted; });
    frames(1);
    EXPECT_NEAR(width("Barra/Prima"), full * c.before, 0.01f);
    EXPECT_NEAR(width("Barra/Guadagno"), full * c.gain, 0.01f);
  }
}

TEST_F(MatchScreens, FinalRowsRankByPlaceTiesBySlotAndMedalsFollowThePlace) {
  // Read before any ranking is written, as the offset of the first row. A smaller y is higher up.
  const float top = object("Posto1").get<UIRect>()->offset.y;
  struct Case {
    std::array<const char*, 4> places;
    std::array<int, 4> rowOfSlot;
  };
  // Equal places keep slot order: with 3, 1, 3, 1 slots 2 and 4 take rows 0 and 1, then slots 1
  // and 3 take rows 2 and 3. An empty place ranks after the filled ones, so in the last case slots
  // 1 and 3 come last.
  const std::vector<Case> cases{
      {{"3°", "1°", "4°", "2°"}, {2, 0, 3, 1}},
      {{"3°", "1°", "3°", "1°"}, {2, 0, 3, 1}},
      {{"1°", "1°", "1°", "1°"}, {0, 1, 2, 3}},
      {{"", "2°", "", "1°"}, {2, 1, 3, 0}},
  };
  const std::map<std::string, glm::vec3> medals{{"1°", {1.0f, 0.8f, 0.2f}}, {"3°", {0.82f, 0.52f, 0.3f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.places[0]) + c.places[1] + c.places[2] + c.places[3]);
    for (std::size_t i = 0; i < 4; ++i) m().interface().Round.PosPgPartitaTerminata[i]->text = c.places[i];
    frames(1);
    std::array<float, 4> y{};
    for (std::size_t i = 0; i < 4; ++i) y[i] = object("Posto" + std::to_string(i + 1)).get<UIRect>()->offset.y;
    // Compares each pair instead of fixed positions, so the row spacing may change. Two rows at
    // the same height fail, since one of them is expected above the other.
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 4; ++j)
        EXPECT_EQ(y[i] < y[j], c.rowOfSlot[i] < c.rowOfSlot[j]) << "slots " << i + 1 << ", " << j + 1;
    EXPECT_EQ(*std::min_element(y.begin(), y.end()), top);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto it = medals.find(c.places[i]);
      // Places without an entry in the map, such as second, have no colour checked.
      if (it == medals.end()) continue;
      EXPECT_EQ(glm::vec3(m().interface().Round.PosPgPartitaTerminata[i]->object().parent()->get<UIImage>()->color),
                it->second);
    }
  }
}

TEST_F(MatchScreens, TheDrawScreenCountsTheRoundFromThePlayedMarks) {
  setFlag(m(), &PhaseFlags::PartitaIniziata, true);
  const std::vector<std::pair<std::vector<std::size_t>, std::string>> cases{
      {{}, "Round 1 of 3"}, {{4}, "Round 2 of 3"}, {{4, 0}, "Round 3 of 3"}};
  for (const auto& [played, label] : cases) {
    // Clears all marks first, so the count comes from this case alone. The label is the number of
    // active marks plus one, whichever they are: marks 4 and 0 give round 3.
    for (const auto& mark : m().interface().GraficaMenu.LvFatti) mark->setActive(false);
    for (std::size_t k : played) m().interface().GraficaMenu.LvFatti[k]->setActive(true);
    frames(1);
    EXPECT_EQ(object("NumeroRound").get<UIText>()->text, label);
  }
}

TEST_F(MatchScreens, TheLitIconRisesAndTheOthersStayDown) {
  setFlag(m(), &PhaseFlags::SelezioneLivello, true);
  for (std::size_t k = 0; k < 9; ++k) m().interface().GraficaMenu.Lv[k]->color = k == 4 ? colors::white : colors::grey;
  frames(30);
  const float lit = m().interface().GraficaMenu.Lv[4]->object().get<UIRect>()->offset.y;
  // Takes both neighbours of the lit icon and both ends of the row. Lower on screen means a larger
  // y, hence more than the lit icon's by over 10.
  for (std::size_t k : {0u, 3u, 5u, 8u})
    EXPECT_GT(m().interface().GraficaMenu.Lv[k]->object().get<UIRect>()->offset.y, lit + 10) << k;

  // Moves the light one icon along, to show that the old one sinks back as the new one rises.
  m().interface().GraficaMenu.Lv[4]->color = colors::grey;
  m().interface().GraficaMenu.Lv[5]->color = colors::white;
  frames(30);
  const auto offset = [this](std::size_t k) {
    return m().interface().GraficaMenu.Lv[k]->object().get<UIRect>()->offset.y;
  };
  EXPECT_GT(offset(4), offset(5) + 10);
}

TEST_F(MatchScreens, AvatarsHopWhenTheyWinSlumpWhenTheyLoseAndStandAgainAfter) {
  SceneObject* carrier = scene().spawn("Bot2", {0, 0, 0});
  ASSERT_NE(carrier, nullptr);
  frames(1);
  SceneObject& avatar = *scene().findWithTag("Pg2");
  SceneObject& figure = *avatar.findChild("Figura");
  auto& animation = *avatar.get<AnimationController>();

  animation.setTrigger("Vittoria");
  float highest = 0.0f;
  // Frames run at 60 a second. The peak is tracked on each one because the figure is down again by
  // the end.
  for (int f = 0; f < static_cast<int>(content::kCheerSeconds * 60); ++f) {
    frames(1);
    highest = std::max(highest, figure.transform().localPosition.y);
  }
  EXPECT_GT(highest, 0.3f) << "a hop a player sees";
  frames(30);
  // An exact comparison: the figure must return to its resting position, not merely near it.
  EXPECT_EQ(figure.transform().localPosition, Vec3(0));

  animation.setTrigger("Sconfitta");
  // Half of the slump's length, so the pose is read in the middle of it.
  frames(static_cast<int>(content::kSulkSeconds * 30));
  EXPECT_LT(figure.transform().localPosition.y, -0.05f);
  const Vec3 up = figure.transform().localRotation * Vec3(0, 1, 0);
  // For a unit up vector, y is the cosine of the tilt, so a value below cos 15° (about 0.966)
  // means a lean of more than 15° in whichever direction.
  EXPECT_LT(up.y, std::cos(glm::radians(15.0f))) << "bent over";
  frames(static_cast<int>(content::kSulkSeconds * 30) + 30);
  EXPECT_EQ(figure.transform().localRotation, Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace party
