#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/Pulse.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Corona.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kFxSeconds = 0.8f;
// Reaches down over the holder's body, so whoever bumps into the holder takes the crown.
const Vec3 kTouchSize{1.6f, 2.4f, 1.6f};
const Vec3 kTouchCentre{0.0f, -1.0f, 0.0f};

MaterialPtr gold(Scene& scene) { return sharedMaterial(scene.app(), "Oro", {1.0f, 0.78f, 0.1f, 1}, false); }

void buildCrown(SceneObject& root) {
  root.add<NetworkView>();
  auto& touch = root.add<BoxCollider>(kTouchSize);
  touch.setTrigger(true);
  touch.setCenter(kTouchCentre);
  root.add<Corona>();
  // Built large: a crown on a head has to read from the far side of the arena.
  SceneObject& crown = root.scene().create("Modello", &root);
  crown.transform().localScale = Vec3(1.4f);
  part(crown, "Cerchio", PrimitiveMesh::Cylinder, gold(root.scene()), {0, 0.15f, 0}, {0.9f, 0.15f, 0.9f});
  for (int k = 0; k < 5; ++k) {
    const float a = glm::radians(72.0f * static_cast<float>(k));
    part(crown, "Punta", PrimitiveMesh::Box, gold(root.scene()), {0.38f * std::sin(a), 0.45f, 0.38f * std::cos(a)},
         {0.14f, 0.4f, 0.14f}, {0, 72.0f * static_cast<float>(k), 0});
  }
  const MaterialPtr ruby = sharedMaterial(crown.scene().app(), "Rubino", {0.9f, 0.1f, 0.2f, 1}, false);
  part(crown, "Gemma", PrimitiveMesh::Sphere, ruby, {0, 0.25f, 0.45f}, Vec3(0.16f));
  // A golden beam with a star on top marks the holder from anywhere in the arena.
  part(root, "Faro", PrimitiveMesh::Cylinder, gold(root.scene()), {0, 2.4f, 0}, {0.14f, 1.6f, 0.14f});
  part(root, "Stella", PrimitiveMesh::Sphere, gold(root.scene()), {0, 4.1f, 0}, Vec3(0.6f));
}

void buildCrownChange(SceneObject& root) {
  root.add<NetworkView>();
  // Spawned tilted: the burst lies in the local x-y plane, flat over the arena.
  SceneObject& burst = root.scene().create("Scintille", &root);
  for (int k = 0; k < 8; ++k) {
    const float a = glm::radians(45.0f * static_cast<float>(k));
    part(burst, "Scintilla", PrimitiveMesh::Sphere, gold(root.scene()), {std::sin(a), std::cos(a), 0}, Vec3(0.25f));
  }
  burst.add<Pulse>(Vec3(0.4f), Vec3(2.0f), kFxSeconds, false);
  root.add<DistruzioneOggetto>().TempoDistruzione = kFxSeconds;
}

}  // namespace

void addCrownTemplates(Multiplayer& m) {
  m.scene().addTemplate("Corona", buildCrown);
  m.scene().addTemplate("FxCambioCorona", buildCrownChange);
}

}  // namespace party::content
