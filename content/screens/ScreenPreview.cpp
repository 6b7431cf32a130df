/*
 * Brings up a named screen by the means the game itself has: pressing menu buttons, calling the
 * menu's panel methods, or giving the match a phase flag. previewScreen checks the name, disables
 * the match component so that it doesn't play on from the forced phase, then applies the steps for
 * that screen. Because the match no longer fills in texts or switches the interface on, the sample
 * functions do that work by hand.
 */
#include "content/screens/ScreenPreview.h"

#include <algorithm>
#include <string>

#include "content/screens/PausePanel.h"
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"

namespace party::content {

namespace {

// Long enough to show whether a name fits its box.
constexpr std::array<const char*, 4> kNames{"Alessandra", "Bot2", "Maximilian_77", "Bot4"};

// Goes through the button's own click, so its usual handler runs. A name that isn't found, or an
// object without a Button, is passed over silently.
void press(Multiplayer& m, const char* button) {
  if (SceneObject* o = m.scene().find(button))
    if (auto* b = o->get<Button>()) b->click();
}

AnimazioneUI* menuPanels(Multiplayer& m) {
  return m.interface().GraficaMenu.CameraUI ? m.interface().GraficaMenu.CameraUI->get<AnimazioneUI>() : nullptr;
}

void sampleStandings(Multiplayer& m) {
  // The three tables must agree: the places follow the totals (220, 200, 140, 80), not the round's
  // points, and each total is at least its round's points, so slot 1 shows 220 - 80 = 140 as its
  // earlier score. Totals stay within kMatchPointsMax, beyond which ScoreBar cuts them off.
  static constexpr std::array<int, 4> kRound{80, 40, 60, 20};
  static constexpr std::array<int, 4> kTotals{220, 140, 200, 80};
  static constexpr std::array<const char*, 4> kPlaces{"1°", "3°", "2°", "4°"};
  // A copy, changed and handed back whole, so the fields not set here keep their present values.
  MatchState sample = m.state();
  for (std::size_t i = 0; i < 4; ++i) {
    if (m.interface().NomiPgT[i]) m.interface().NomiPgT[i]->text = kNames[i];
    sample.PuntRound.values[i] = kRound[i];
    sample.PuntTotali.values[i] = kTotals[i];
    // The count-up is put at its end, since the disabled match won't advance it; ScoreBar draws
    // its length from this value.
    sample.PuntTotaliAnim.values[i] = static_cast<float>(kTotals[i]);
    if (m.interface().Round.PuntRoundT[i]) m.interface().Round.PuntRoundT[i]->text = "+" + std::to_string(kRound[i]);
    if (m.interface().Round.PuntT[i]) m.interface().Round.PuntT[i]->text = std::to_string(kTotals[i]);
    if (m.interface().Round.PosPgPartitaTerminata[i]) m.interface().Round.PosPgPartitaTerminata[i]->text = kPlaces[i];
  }
  m.adopt(sample);
}

void samplePlay(Multiplayer& m) {
  m.adopt(withFlag(m.flags(), &PhaseFlags::RoundInCorso, true));
  MatchState play = m.state();
  play.TempoSelLivello = -2.0f;
  play.LivelloSel = 0;
  m.adopt(play);
  Scene& s = m.scene();
  // buildPlayHud leaves these hidden until the match reaches "START", which doesn't happen here,
  // so each one is enabled by name.
  for (const char* image : {"Punt1", "Punt2", "Punt3", "Punt4", "SkillPugno", "Anello"})
    match::enableImage(s, image, true);
  for (const char* text : {"Tempo", "TempoSecondi"}) match::enableText(s, text, true);
  for (int slot = 1; slot <= 4; ++slot)
    if (UIText* score = match::part<UIText>(match::named(s, match::slotName("Punt", slot)))) score->setEnabled(true);
  // The local avatar brings the joystick.
  if (SceneObject* avatar = m.scene().spawn("Pg10", Vec3(0, -500, 0)))
    if (SceneObject* stick = avatar->findChild("CanvasPg/Joystick"))
      if (auto* base = stick->get<UIImage>()) base->setEnabled(true);
  for (std::size_t i = 0; i < 4; ++i)
    if (m.interface().NomiPgT[i]) m.interface().NomiPgT[i]->text = kNames[i];
}

void sampleFinal(Multiplayer& m) {
  m.adopt(withFlag(m.flags(), &PhaseFlags::PartitaFinita, true));
  // As the match does when it shows the final results.
  if (m.interface().GraficaMenu.CameraUI)
    if (auto* rig = m.interface().GraficaMenu.CameraUI->get<AnimationController>()) rig->setBool("PartitaFinita", true);
  if (m.interface().Round.Posizione) m.interface().Round.Posizione->text = "You finished first!";
  if (m.interface().Round.SoldiRoundFinito) m.interface().Round.SoldiRoundFinito->text = "50";
  if (m.interface().Round.SoldiTotRoundFinito) m.interface().Round.SoldiTotRoundFinito->text = "1250";
  if (m.interface().Round.GemmeTotRoundFinito) m.interface().Round.GemmeTotRoundFinito->text = "35";
}

}  // namespace

bool previewScreen(Multiplayer& m, std::string_view screen) {
  // Checked before anything is touched, so an unknown name leaves the match as it was.
  if (std::find(kPreviewScreens.begin(), kPreviewScreens.end(), screen) == kPreviewScreens.end()) return false;
  // The menu needs no forced state, so it returns before the match is disabled.
  if (screen == "menu") return true;
  m.setEnabled(false);
  if (screen == "settings") press(m, "BottoneImpostazioni");
  if (screen == "shop" || screen == "purchase") press(m, "BottoneShop");
  if (screen == "gallery") press(m, "BottoneSkin");
  if (screen == "friends") press(m, "GiocaAmici");
  // Needs the shop press above: the purchase panel is opened on top of the shop. The last skin
  // name serves as the sample, or an empty text when there are none.
  if (screen == "purchase") {
    if (m.interface().Shop.NomeSkinSbloccata)
      m.interface().Shop.NomeSkinSbloccata->text =
          m.interface().Shop.NomiSkin.empty() ? "" : m.interface().Shop.NomiSkin.back();
    if (AnimazioneUI* panels = menuPanels(m)) panels->CompraSkin();
  }
  if (screen == "lobby") {
    m.adopt(withFlag(m.flags(), &PhaseFlags::RicercaGiocatori, true));
    if (AnimazioneUI* panels = menuPanels(m)) panels->CercaGiocatori();
  }
  if (screen == "draw") m.adopt(withFlag(m.flags(), &PhaseFlags::PartitaIniziata, true));
  if (screen == "countdown") m.adopt(withFlag(m.flags(), &PhaseFlags::IniziaRound, true));
  if (screen == "play" || screen == "pause") samplePlay(m);
  // samplePlay has already run for "pause" too, so the pause panel opens over a filled playing
  // screen.
  if (screen == "pause")
    if (SceneObject* canvas = m.scene().find("CanvasPausa")) canvas->get<PausePanel>()->setOpen(true);
  if (screen == "results" || screen == "final") sampleStandings(m);
  if (screen == "results") m.adopt(withFlag(m.flags(), &PhaseFlags::CalcoloPunti, true));
  if (screen == "final") sampleFinal(m);
  if (screen == "leaderboard") press(m, "BottoneClassifica");
  if (screen == "credits") press(m, "BottoneCrediti");
  return true;
}

}  // namespace party::content
