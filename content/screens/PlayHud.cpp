/*
 * Builds the countdown screen and the scores, timer and punch button used during play, and keeps
 * the level title and the punch hint up to date. The play widgets start disabled and are switched
 * one at a time instead of through a panel's bool; ShownWith lets a decoration follow the widget
 * it belongs to. The guide text has two writers: the match sets the sentence and PunchGuide
 * extends it with the control for the device in hand.
 */
#include "content/screens/PlayHud.h"

#include <string>

#include "content/art/Palette.h"
#include "content/screens/CrownBadge.h"
#include "content/screens/DrawScreen.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/SlotBadge.h"
#include "content/screens/UiBuild.h"
#include "game/match/MatchScene.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

constexpr Color kBand{0.06f, 0.07f, 0.12f, 0.78f};

// The plate's image and the score start disabled separately. The slot's shape takes the plate as
// its source, so it appears with the plate and needs no switching of its own.
void scoreBox(Multiplayer& m, SceneObject& hud, int slot) {
  SceneObject& box = element(hud, "Punt" + std::to_string(slot), {slotColumn(slot), 0.0f}, {0, 100}, {150, 58});
  auto& image = box.add<UIImage>(slotColor(slot));
  image.cornerRadius = 12.0f;
  image.setEnabled(false);
  // The score is the box's first text, where the match looks for it.
  UIText& score = text(box, "Punteggio", {0.5f, 0.5f}, {16, 0}, {110, 58}, "0", 40.0f);
  score.color = inkOn(slotColor(slot));
  score.setEnabled(false);
  // The slot's shape as well as its colour, for those who cannot tell the colours apart.
  slotBadge(box, "Forma", {0.0f, 0.5f}, {24, 0}, 30, slot, inkOn(slotColor(slot))).object().add<ShownWith>().source =
      &image;
  buildCrownBadge(m, box, slot);
}

// The round backing follows the "Time" caption, not the seconds. Whoever shows the timer has to
// enable both texts: the seconds alone would stand without their backing.
void timer(SceneObject& hud) {
  SceneObject& back = element(hud, "SfondoTempo", {0.5f, 0.0f}, {0, 86}, {124, 124});
  back.add<UIImage>(kBand, UIImage::Shape::Circle);
  UIText& caption = text(hud, "Tempo", {0.5f, 0.0f}, {0, 52}, {124, 30}, "Time", 22.0f);
  caption.setEnabled(false);
  back.add<ShownWith>().source = &caption;
  UIText& seconds = text(hud, "TempoSecondi", {0.5f, 0.0f}, {0, 96}, {124, 60}, "", 52.0f);
  seconds.setEnabled(false);
}

// Ring and face share one centre. The ring is 196 wide and the face 150, so the ring reaches 23
// units beyond the face on either side. Both begin disabled.
void punchButton(SceneObject& hud) {
  SceneObject& ring = element(hud, "Anello", {1.0f, 1.0f}, {-150, -150}, {196, 196});
  auto& fill = ring.add<UIImage>(Color{1.0f, 0.82f, 0.25f, 0.95f}, UIImage::Shape::Ring);
  // A radial fill lets the ring be drawn as a partial arc around the face.
  fill.fill = UIImage::Fill::Radial;
  fill.ringThickness = 0.1f;
  fill.setEnabled(false);
  ring.add<TouchOnly>();
  SceneObject& button = element(hud, "SkillPugno", {1.0f, 1.0f}, {-150, -150}, {150, 150});
  button.add<TouchOnly>();
  auto& face = button.add<UIImage>(Color{0.72f, 0.16f, 0.12f, 1}, UIImage::Shape::Circle);
  face.setEnabled(false);
  button.add<Button>();
  SceneObject& label = element(button, "Testo", {0.5f, 0.5f}, {0, 0}, {150, 50});
  label.add<UIText>("PUNCH", 30.0f);
  // The label follows the face rather than the ring, so the word stays readable whatever state the
  // ring is in.
  label.add<ShownWith>().source = &face;
}

}  // namespace

void buildCountdown(Multiplayer& m, SceneObject& canvas, AnimationController& screens) {
  SceneObject& p = panel(canvas, "Conteggio", screens, "Conteggio");
  UIText& title =
      shadowedText(p, "NomeLivello", {0.5f, 0.0f}, {0, 144}, {820, 52}, 44.0f, Color{1.0f, 0.82f, 0.25f, 1});
  title.object().add<LevelTitle>().match = &m;
  // Below the middle of the screen, where the follow camera holds the own avatar, and above the
  // guide line: the player sees themselves through the whole countdown.
  UIText& number = shadowedText(p, "TempoColldownStart", {0.5f, 0.5f}, {0, 90}, {600, 130}, 110.0f, colors::white);
  number.wrap = false;
  number.object().add<PopOnChange>();
  // The match writes the number through this field; PopOnChange sits on the same object as the
  // text.
  m.interface().GraficaMenu.TempoColldownStart = &number;

  // Tall enough for a guide that wraps onto a second line.
  SceneObject& band = element(p, "Guida", {0.5f, 1.0f}, {0, -48}, {840, 80});
  band.add<UIImage>(kBand).cornerRadius = 16.0f;
  m.interface().GraficaMenu.GuidaLivello = &text(band, "GuidaLivello", {0.5f, 0.5f}, {0, 0}, {800, 76}, "", 28.0f);
  // PunchGuide finds its text on its own object, so it has to be added to the guide's text and not
  // to the band.
  m.interface().GraficaMenu.GuidaLivello->object().add<PunchGuide>().match = &m;
}

void buildPlayHud(Multiplayer& m, SceneObject& canvas) {
  // Made as a plain stretched child, without a controller bool, so hiding it is a matter of
  // disabling the widgets inside.
  SceneObject& hud = canvas.scene().create("Interfaccia", &canvas);
  UIRect::stretch(hud);
  hud.add<FitBox>(kScreenDesign);
  for (int slot = 1; slot <= 4; ++slot) scoreBox(m, hud, slot);
  timer(hud);
  punchButton(hud);
}

void LevelTitle::OnFrame() {
  auto* t = object().get<UIText>();
  // An index outside 0 to kLevels - 1, such as -1 before a level is drawn, keeps the previous
  // title and never reaches levelName.
  if (t && match && match->state().LivelloSel >= 0 && match->state().LivelloSel < kLevels)
    t->text = levelName(match->state().LivelloSel);
}

// The pointer case leaves the switch for the general wording at the end. With the keyboard in hand
// and a chosen key "F" the result is "Punch: F or Space".
std::string punchWords(const Input& input) {
  switch (input.hands()) {
    case Input::Hands::Keyboard:
      return "Punch: " + input.bindings().chosen(Key::Punch) + " or Space";
    case Input::Hands::Gamepad:
      return "Punch: X";
    case Input::Hands::Pointer:
      break;
  }
  return "Punch: the PUNCH button";
}

void PunchGuide::OnFrame() {
  auto* t = object().get<UIText>();
  const Input* input = app().find<Input>();
  const LevelRules* level = match ? match->rules() : nullptr;
  // Checking the rules first also keeps the guide lookup below from running when no level is
  // there.
  if (!t || !input || !level || !level->guideNamesPunch()) return;
  const std::string& guide = match::at(match->interface().GuidaLivello, match->state().LivelloSel);
  // The text is rebuilt from the guide rather than appended to, so repeating this each frame is
  // harmless and a change of device swaps the hint. "Push them off" becomes "Push them off. Punch:
  // X", which still starts with the guide on the next frame. A text that begins otherwise is left
  // as it is.
  if (t->text.starts_with(guide)) t->text = guide + ". " + punchWords(*input);
}

}  // namespace party::content
