/*
 * Lets punches, walls and tile explosions report their own events to the scene's cue player. Each
 * looks the player up when its event happens and stays silent if there is none.
 */
#include "content/cues/CueHooks.h"

#include "content/cues/EventCues.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/SlotAvatars.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

Multiplayer* matchOf(Scene& scene) {
  SceneObject* manager = scene.find("Manager2");
  return manager ? manager->get<Multiplayer>() : nullptr;
}

}  // namespace

void PunchLands::OnContactBegin(const Contact& contact) {
  // Slot 0 means the tag is no avatar's, so scenery does not use up the punch's single cue.
  if (landed_ || !contact.collider || slotOfTag(colliderTag(*contact.collider), "Pg") == 0) return;
  landed_ = true;
  if (EventCues* cues = eventCues(scene())) cues->heard(Cue::PunchLanded);
}

void WallRush::OnFrame() {
  const Multiplayer* m = matchOf(scene());
  // The slot is checked before avatarOf is asked for it; outside 1 to 4 there is no own avatar to
  // pass.
  if (passed_ || !m || !m->flags().RoundInCorso || m->seats().NumGiocatore < 1 || m->seats().NumGiocatore > 4) return;
  const Ref<SceneObject>& own = m->avatarOf(m->seats().NumGiocatore);
  if (!own || m->isOut(m->seats().NumGiocatore)) return;
  // Walls move towards -z: once past the avatar, it has slipped through.
  if (object().transform().position().z > own->transform().position().z) return;
  // With the avatar at z 2, a wall at 2.1 has returned above, and one at 2 or less gets here,
  // once.
  passed_ = true;
  if (EventCues* cues = eventCues(scene())) cues->heard(Cue::WallPassing);
}

void TileCrack::OnCreate() {
  const Multiplayer* m = matchOf(scene());
  if (!m || !m->flags().RoundInCorso) return;
  if (EventCues* cues = eventCues(scene())) cues->heard(Cue::TileCracking);
}

}  // namespace party::content
