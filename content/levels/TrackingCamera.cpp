/*
 * While a round runs, eases the camera towards a point behind the avatar of seat NumGiocatore;
 * once that avatar is out, it holds its last position.
 */
#include "content/levels/TrackingCamera.h"

#include <algorithm>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party::content {

void TrackingCamera::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) match_ = manager->get<Multiplayer>();
  home_ = object().transform().position();
}

void TrackingCamera::OnAfterFrame() {
  const Multiplayer* m = match_.get();
  if (!m || !m->flags().RoundInCorso || m->seats().NumGiocatore < 1 || m->seats().NumGiocatore > 4) return;
  const Ref<SceneObject>& own = m->avatarOf(m->seats().NumGiocatore);
  if (!own || m->isOut(m->seats().NumGiocatore)) return;
  Vec3 target = own->transform().position();
  // An avatar 5 units to the side of home_ counts as 3.
  target.x = home_.x + (target.x - home_.x) * lateral;
  const Vec3 want = target - object().transform().forward() * distance;
  Transform& t = object().transform();
  // A tenth of the gap at 60 frames per second; the cap stops a long frame from overshooting.
  const float follow = std::min(1.0f, app().time().delta * 6.0f);
  t.setPosition(t.position() + (want - t.position()) * follow);
}

}  // namespace party::content
