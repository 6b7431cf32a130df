/*
 * Each frame adds Vel times the frame's duration, so at 4.0 a 0.02 s frame moves the wall 0.08
 * units.
 */
#include "game/minigames/MovimentoMuro.h"

#include "platform/app/App.h"
#include "platform/scene/SceneObject.h"

namespace party {

void MovimentoMuro::OnFrame() {
  Transform& t = object().transform();
  t.setPosition(t.position() + Vec3(0, 0, -1) * Vel * app().time().deltaTime());
}

}  // namespace party
