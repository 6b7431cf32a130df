#include "game/minigames/PugnoSkill.h"

#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"

namespace party {

void PugnoSkill::OnCreate() {
  // The avatar's own origin: with four avatars in the scene, the first one by name could be anyone's.
  if (SceneObject* own = object().findChild("SpawnPugno")) Spawn = own;
}

// The button and its ring belong to the match interface, which is shown only during play, so
// they are taken as soon as they can be seen. Bound from the frame only: a remote avatar's copy,
// disabled, must not take the button over.
void PugnoSkill::bindInterface() {
  if (!Spawn) Spawn = scene().find("SpawnPugno");
  if (!Anello)
    if (SceneObject* ring = scene().find("Anello")) Anello = ring->get<UIImage>();
  if (Bottone) return;
  SceneObject* button = scene().find("SkillPugno");
  Bottone = button ? button->get<Button>() : nullptr;
  if (Bottone)
    Bottone->onClick = [self = Ref<PugnoSkill>(this)] {
      if (self && self->isLive()) self->Skilla();
    };
}

void PugnoSkill::OnFrame() {
  bindInterface();
  if (!Anello) return;
  if (Anello->fillAmount() < 1.0f)
    Anello->setFillAmount(Anello->fillAmount() + app().time().deltaTime() / TempoRicaricaSkill);
  if (Anello->fillAmount() == 1.0f && Bottone) Bottone->interactable = true;
  if (punchKeyPressed()) Bottone->click();
}

// The punch key, the gamepad's X, or Space and Enter when no button has the focus: as a press
// of the button, so only while the button is there and ready.
bool PugnoSkill::punchKeyPressed() const {
  const Input* input = app().find<Input>();
  return input && Bottone && Bottone->acceptsPresses() &&
         (input->keyPressed(Key::Punch) || input->keyPressed(Key::Confirm));
}

void PugnoSkill::Skilla() {
  if (Anello) Anello->setFillAmount(0.0f);
  if (Bottone) Bottone->interactable = false;
  NetClient* net = app().find<NetClient>();
  if (net && Spawn) net->spawn("Pugno", Spawn->transform().position(), Spawn->transform().rotation());
}

}  // namespace party
