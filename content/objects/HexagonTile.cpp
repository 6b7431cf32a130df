#include "content/objects/HexagonTile.h"

#include "game/minigames/Esagono.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// Sinks slowly at first, then drops: the tile is gone before it reaches the floor below.
HexagonBreak hexagonBreak() {
  auto g = std::make_shared<AnimationGraph>();
  AnimationState crack{"Crepa", 0.25f, false};
  crack.rootVelocity = {0, -0.4f, 0};
  AnimationState fall{"Caduta", 1.0f, false};
  fall.rootVelocity = {0, -4.0f, 0};
  g->states = {crack, fall};
  g->transitions = {Transition{"Crepa", "Caduta", {}, true}};
  g->moveObject = true;
  return {makeMaterial("EsagonoCrepato", {0.55f, 0.3f, 0.2f, 1}), std::move(g)};
}

void makeBreakingHexagon(SceneObject& tile, const HexagonBreak& look) {
  auto& hex = tile.add<Esagono>();
  hex.Materiale = look.cracked;
  hex.TempoDistruzione = kHexagonBreakSeconds;
  tile.add<AnimationController>(look.fall).setEnabled(false);
}

}  // namespace party::content
