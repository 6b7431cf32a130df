/*
 * Runs the pause panel of a match from a single open flag held by PausePanel. The key, the corner
 * button and the card's buttons change just that flag, and OnFrame translates it into the two
 * bools that show either the card or the corner button. The builder creates the canvas, its own
 * controller and the component together, so the button callbacks can refer to the component.
 */
#include "content/screens/PausePanel.h"

#include "content/screens/UiBuild.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

// Opaque, over a veil that dims the whole match: nothing of the guides or scores shows through.
constexpr Color kCard{0.1f, 0.12f, 0.2f, 1.0f};
constexpr Color kVeil{0.0f, 0.0f, 0.0f, 0.5f};
constexpr Color kQuiet{0.3f, 0.35f, 0.5f, 1};
constexpr int kCanvasOrder = 2;  // over the avatar's stick

// Leaving would abandon the match from the seated wait to the round results.
bool inMatch(const Multiplayer& m) {
  using P = Multiplayer::Phase;
  const P p = m.phase();
  return p == P::Seated || p == P::Draw || p == P::Countdown || p == P::Play || p == P::Results;
}

}  // namespace

void PausePanel::OnFrame() {
  if (!match) return;
  Multiplayer& m = *match;
  // Comes before the key check so that a match ending by whatever route drops the flag, and the
  // next match does not begin with the panel open.
  if (!inMatch(m)) open_ = false;
  Input* input = app().find<Input>();
  // Handles opening alone. While the panel is open the press is left unconsumed here, which lets
  // Escape act as the back key.
  if (input && inMatch(m) && !open_ && input->keyPressed(Key::Pause)) {
    input->consume(Key::Pause);
    open_ = true;
  }
  const AnimationController* panels = menuPanels ? menuPanels->object().get<AnimationController>() : nullptr;
  // Settings hide the pause card without clearing the flag, so the card returns when they close.
  // The corner button stays hidden meanwhile, because it depends on the flag itself.
  const bool settings = panels && panels->getBool("Impostazioni");
  if (auto* bools = object().get<AnimationController>()) {
    bools->setBool("Pausa", open_ && !settings);
    bools->setBool("BottonePausa", inMatch(m) && !open_);
  }
}

void buildPausePanel(Multiplayer& m, AnimazioneUI& menuPanels) {
  Scene& s = m.scene();
  SceneObject& canvas = s.create("CanvasPausa");
  canvas.add<Canvas>().sortOrder = kCanvasOrder;
  UIRect::stretch(canvas);
  auto& bools = canvas.add<AnimationController>();
  auto& pause = canvas.add<PausePanel>();
  // Without the match OnFrame returns at once and neither bool is ever set.
  pause.match = &m;
  pause.menuPanels = &menuPanels;

  // For the mouse and fingers, which have no Escape: a corner button, clear of the names.
  SceneObject& corner = panel(canvas, "Pausabile", bools, "BottonePausa");
  corner.add<TouchOnly>();
  button(corner, "BottonePausa", {1.0f, 0.0f}, {-34, 40}, "II", kQuiet, [&pause] { pause.setOpen(true); }, {60, 60});

  SceneObject& p = panel(canvas, "Pausa", bools, "Pausa");
  SceneObject& veil = s.create("Velo", &p);
  UIRect::stretch(veil);
  veil.add<UIImage>(kVeil);
  SceneObject& card = element(p, "Sfondo", {0.5f, 0.5f}, {0, 0}, {500, 460});
  card.add<UIImage>(kCard).cornerRadius = 24.0f;
  text(card, "Titolo", {0.5f, 0.0f}, {0, 45}, {460, 56}, "Paused", 44.0f);
  // The four buttons stand 85 units apart (120, 205, 290, 375) and are 72 high, which leaves 13
  // between them.
  button(card, "Riprendi", {0.5f, 0.0f}, {0, 120}, "Resume", Color{0.15f, 0.65f, 0.3f, 1},
         [&pause] { pause.setOpen(false); }, {380, 72})
      .object()
      .add<FirstFocus>(true);
  button(card, "PausaImpostazioni", {0.5f, 0.0f}, {0, 205}, "Settings", kQuiet,
         [&menuPanels] { menuPanels.ApriImpostazioni(); }, {380, 72});
  button(card, "LasciaPartita", {0.5f, 0.0f}, {0, 290}, "Leave match", Color{0.8f, 0.45f, 0.15f, 1},
         [&pause, &m] {
           // The flag is cleared before leaving, so the panel closes without waiting for the phase
           // to change.
           pause.setOpen(false);
           m.leaveMatch();
         },
         {380, 72});
  button(card, "EsciGioco", {0.5f, 0.0f}, {0, 375}, "Quit game", Color{0.8f, 0.25f, 0.2f, 1}, [&m] { m.leaveGame(); },
         {380, 72});
}

}  // namespace party::content
