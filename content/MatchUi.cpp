/*
 * Creates the objects that the match controller fills during a match and stores most of them in
 * its GraficaMenu and Round members. The draw comes first, then the playing interface, then the
 * results, all under one panel. The playing interface is the exception: its objects are not stored
 * in the controller, so their names are the handle to them. Texts without a starting value stay
 * blank until something is written into them.
 */
#include "content/MatchUi.h"

#include <string>

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "game/match/Multiplayer.h"
#include "game/menus/AttenuazioneMusica.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"

namespace party::content {

namespace {

constexpr float kMusicFadePerFrame = 0.02f;

// One line per level, in the same order as the pictures of addLevelIcon, from 0 for the crown to 8
// for the walls.
const char* const kGuides[9] = {
    "Grab the crown and keep it: every moment you wear it scores",
    "Find the way through the maze: the first out scores most",
    "Run over the tiles to paint them in your colour",
    "Catch the good things that fall, dodge the bad ones",
    "Touch someone to pass the bomb on before it explodes",
    "Keep off the tiles that are about to explode",
    "Keep moving: the tiles break away under your feet",
    "Push the ball into a base to make it yours",
    "Slip through the gaps of the walls, do not fall off",
};

// Middle of the slot's quarter of the width: slots 1 to 4 give 0.125, 0.375, 0.625 and 0.875.
float column(int slot) { return 0.125f + 0.25f * static_cast<float>(slot - 1); }

// A slot's boxed number, hidden until a round shows it.
void scoreBox(SceneObject& parent, int slot) {
  SceneObject& box = element(parent, "Punt" + std::to_string(slot), {column(slot), 0.0f}, {0, 110}, {140, 60});
  // Only the image and the text are disabled; the box itself stays active, so showing it means
  // enabling both.
  box.add<UIImage>(slotColor(slot)).setEnabled(false);
  text(box, "Testo", {0.5f, 0.5f}, {0, 0}, {140, 60}, "0", 40.0f).setEnabled(false);
}

void drawScreen(Multiplayer& m, SceneObject& parent) {
  for (int k = 0; k < 9; ++k) {
    // Nine icons 110 apart are centred on the panel: icon 0 is at -440, icon 4 at 0 and icon 8 at
    // 440.
    SceneObject& icon = element(parent, "Lv" + std::to_string(k), {0.5f, 0.5f}, {-440.0f + 110.0f * k, -60}, {90, 90});
    // Icons and done marks are appended, so both lists must be empty beforehand for index k to
    // mean level k.
    m.GraficaMenu.Lv.emplace_back(&icon.add<UIImage>(Color{0.5f, 0.5f, 0.5f, 1}));
    text(icon, "Numero", {0.5f, 0.5f}, {0, 0}, {90, 90}, std::to_string(k), 40.0f).color = Color{0.1f, 0.1f, 0.1f, 1};
    SceneObject& done = element(icon, "Fatto", {0.5f, 1.0f}, {0, 12}, {60, 12});
    done.add<UIImage>(Color{0.2f, 0.8f, 0.3f, 1});
    done.setActive(false);
    m.GraficaMenu.LvFatti.emplace_back(&done);
  }
  m.GuidaLivello.assign(std::begin(kGuides), std::end(kGuides));
  m.GraficaMenu.GuidaLivello = &text(parent, "GuidaLivello", {0.5f, 1.0f}, {0, -60}, {1200, 60}, "", 34.0f);
  m.GraficaMenu.TempoColldownStart = &text(parent, "TempoColldownStart", {0.5f, 0.5f}, {0, 0}, {400, 200}, "", 140.0f);
}

void playScreen(SceneObject& parent) {
  for (int slot = 1; slot <= 4; ++slot) scoreBox(parent, slot);
  text(parent, "Tempo", {0.5f, 0.0f}, {0, 170}, {200, 40}, "Time", 28.0f).setEnabled(false);
  text(parent, "TempoSecondi", {0.5f, 0.0f}, {0, 210}, {200, 50}, "", 44.0f).setEnabled(false);
  SceneObject& skill = element(parent, "SkillPugno", {1.0f, 1.0f}, {-170, -170}, {160, 160});
  skill.add<UIImage>(Color{0.9f, 0.4f, 0.2f, 0.8f}, UIImage::Shape::Circle).setEnabled(false);
  // Same anchor and offset as the skill button but 30 wider, so the ring shows 15 units around it.
  SceneObject& ring = element(parent, "Anello", {1.0f, 1.0f}, {-170, -170}, {190, 190});
  auto& ringImage = ring.add<UIImage>(Color{1, 1, 1, 0.8f}, UIImage::Shape::Ring);
  ringImage.fill = UIImage::Fill::Radial;
  ringImage.setEnabled(false);
}

void resultsScreen(Multiplayer& m, SceneObject& parent) {
  auto& r = m.Round;
  for (int slot = 1; slot <= 4; ++slot) {
    const auto k = static_cast<std::size_t>(slot - 1);
    const glm::vec2 at{column(slot), 0.5f};
    r.PuntRoundT[k] = &text(parent, "PuntRound" + std::to_string(slot), at, {0, 60}, {200, 50}, "", 36.0f);
    r.PuntT[k] = &text(parent, "PuntTot" + std::to_string(slot), at, {0, 110}, {200, 60}, "", 48.0f);
    // buildMatchEndScreen assigns these place texts too, as well as the sentence, coins and gems
    // below. The builder that runs last decides which texts the controller writes into.
    r.PosPgPartitaTerminata[k] = &text(parent, "PosPg" + std::to_string(slot), at, {0, 170}, {200, 60}, "", 48.0f);
    r.PuntT[k]->color = slotColor(slot);
  }
  r.Posizione = &text(parent, "Posizione", {0.5f, 1.0f}, {0, -260}, {900, 60}, "", 44.0f);
  r.SoldiRoundFinito = &text(parent, "SoldiRoundFinito", {0.5f, 1.0f}, {-150, -200}, {260, 50}, "", 38.0f);
  r.SoldiTotRoundFinito = &text(parent, "SoldiTotRoundFinito", {0.5f, 1.0f}, {150, -200}, {260, 50}, "", 38.0f);
  r.GemmeTotRoundFinito = &text(parent, "GemmeTotRoundFinito", {0.5f, 1.0f}, {150, -150}, {260, 50}, "", 38.0f);
}

}  // namespace

void buildMatchUi(Multiplayer& m, SceneObject& matchPanel) {
  drawScreen(m, matchPanel);
  playScreen(matchPanel);
  resultsScreen(m, matchPanel);
  // The music object must already be set in the controller, as it is used here without a test.
  m.Audio.GestioneMusica->add<AttenuazioneMusica>().DiminuzioneVolume = kMusicFadePerFrame;
}

}  // namespace party::content
