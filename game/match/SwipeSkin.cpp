/*
 * Turns a one-finger drag into steps through the skins. While Pressione is set, OnFrame passes the
 * finger's moves to Trascina, which measures them from the anchor PrimoTocco and calls the match
 * controller. OnCreate must run first, as it sets the step length.
 */
#include "game/match/SwipeSkin.h"

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace party {

void SwipeSkin::OnCreate() {
  const Renderer* renderer = rendererOf(*this);
  check(renderer != nullptr, "the swipe step is measured on the screen: the App needs a renderer");
  // Measured once: 10 percent of a 1080 pixel high screen makes a step of 108 pixels.
  DistanzaDrag = PercDistanzaDrag * static_cast<float>(renderer->screenSize().y) / 100.0f;
}

void SwipeSkin::OnFrame() {
  const Input* input = app().find<Input>();
  if (!Pressione || !input || input->touchCount() != 1) return;
  const Touch& touch = input->touch(0);
  const Vec3 tocco{touch.position.x, touch.position.y, 0.0f};
  switch (touch.phase) {
    case TouchPhase::Began:
      PrimoTocco = tocco;
      ToccoAttuale = tocco;
      break;
    case TouchPhase::Moved:
      Trascina(tocco);
      break;
    case TouchPhase::Ended:
      Pressione = false;
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Cancelled:
      break;
  }
}

// The travel past a step is dropped: the next step needs a full DistanzaDrag from here.
void SwipeSkin::Trascina(const Vec3& tocco) {
  ToccoAttuale = tocco;
  // Positive when the finger went left: from 500 to 380 gives 120, past a step of 108, so
  // SkinDestra runs.
  const float d = PrimoTocco.x - tocco.x;
  Multiplayer& manager = *ManagerScript;
  if (d > DistanzaDrag) {
    // Leaves the anchor alone, so the travel still counts once the button is interactable again.
    if (!manager.interface().Skin.SkinDestra->interactable) return;
    manager.SkinDestra();
  } else if (d < -DistanzaDrag && manager.interface().Skin.SkinSinistra->interactable) {
    manager.SkinSinistra();
  } else {
    return;
  }
  if (SuonoBottone) SuonoBottone->play();
  PrimoTocco = tocco;
}

}  // namespace party
