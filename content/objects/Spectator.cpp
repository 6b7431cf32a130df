/*
 * Builds an extra camera and drives it while the local player is out of a running round. Each
 * frame picks a surviving slot, hands its avatar to the follow camera and enables the view, or
 * clears both.
 */
#include "content/objects/Spectator.h"

#include "content/objects/LevelFraming.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace party::content {

bool Spectator::survivor(int slot) const {
  // The range test comes first, so the match is asked only about slots 1 to 4 and a watching_ of 0
  // counts as no survivor.
  return slot >= 1 && slot <= 4 && slot != match->seats().NumGiocatore && match->avatarOf(slot) && !match->isOut(slot);
}

int Spectator::next(int step) const {
  const int from = watching_ == 0 ? match->seats().NumGiocatore : watching_;
  for (int k = 1; k <= 4; ++k) {
    // Wraps both ways: from slot 1 with step -1, -1 % 4 is -1, and adding 4 leads to slot 4. At k
    // = 4 it is back at the start, so a lone survivor stays watched.
    const int slot = ((from - 1 + step * k) % 4 + 4) % 4 + 1;
    if (survivor(slot)) return slot;
  }
  return 0;
}

void Spectator::OnFrame() {
  if (!match || !camera || !follow) return;
  const Multiplayer& m = *match;
  const int own = m.seats().NumGiocatore;
  const bool out = m.flags().RoundInCorso && own >= 1 && own <= 4 && m.roundPutsPlayersOut() && m.isOut(own);
  if (!out) {
    watching_ = 0;
  } else {
    const Input* input = app().find<Input>();
    int step = 0;
    if (input && input->keyPressed(Key::Right)) step = 1;
    if (input && input->keyPressed(Key::Left)) step = -1;
    // Without a key press the view moves only when the watched slot is no survivor, which covers
    // the first frame out.
    if (step != 0 || !survivor(watching_)) watching_ = next(step == 0 ? 1 : step);
  }
  follow->target = watching_ ? m.avatarOf(watching_) : Ref<SceneObject>();
  camera->setEnabled(watching_ != 0);
}

void buildSpectator(Multiplayer& match) {
  SceneObject& o = match.scene().create("CameraSpettatore");
  auto& follow = o.add<FollowCamera>();
  follow.offset = Spectator::kBehind;
  follow.aimHeight = Spectator::kAimHeight;
  o.add<LevelFraming>().follow = &follow;
  auto& camera = o.add<Camera>();
  camera.main = true;
  camera.depth = Spectator::kDepth;
  camera.setEnabled(false);
  auto& watch = o.add<Spectator>();
  watch.match = &match;
  watch.camera = &camera;
  watch.follow = &follow;
}

}  // namespace party::content
