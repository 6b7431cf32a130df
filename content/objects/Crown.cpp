#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/Pulse.h"
#include "content/objects/Spin.h"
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
// The crown rides 2.2 above its holder's origin: the floor is just below that.
constexpr float kHolderFloor = -2.15f;

MaterialPtr gold(Scene& scene) { return sharedMaterial(scene.app(), "Oro", {1.0f, 0.78f, 0.1f, 1}, false); }

void buildCrown(SceneObject& root) {
  root.add<NetworkView>();
  auto& touch = root.add<BoxCollider>(kTouchSize);
  touch.setTrigger(true);
  touch.setCenter(kTouchCentre);
  root.add<Corona>();
  // Built large and turning slowly: a crown on a head has to read from the far side of the arena.
  SceneObject& crown = root.scene().create("Modello", &root);
  crown.transform().localScale = Vec3(1.4f);
  crown.add<Spin>().degreesPerSecond = 60.0f;
  const MaterialPtr metal = gold(root.scene());
  const MaterialPtr ruby = sharedMaterial(crown.scene().app(), "Rubino", {0.9f, 0.1f, 0.2f, 1}, false);
  const MaterialPtr velvet = sharedMaterial(crown.scene().app(), "Velluto", {0.55f, 0.08f, 0.2f, 1});
  part(crown, "Cerchio", PrimitiveMesh::Cylinder, metal, {0, 0.12f, 0}, {0.9f, 0.12f, 0.9f});
  part(crown, "Velluto", PrimitiveMesh::Sphere, velvet, {0, 0.22f, 0}, {0.78f, 0.42f, 0.78f});
  for (int k = 0; k < 5; ++k) {
    const float turn = 72.0f * static_cast<float>(k);
    const float a = glm::radians(turn);
    const Vec3 out{std::sin(a), 0, std::cos(a)};
    // A square turned on its corner is the crown's point; a ball sits on each tip.
    part(crown, "Punta", PrimitiveMesh::Box, metal, out * 0.4f + Vec3(0, 0.42f, 0), {0.26f, 0.26f, 0.06f},
         {0, turn, 45});
    part(crown, "Perla", PrimitiveMesh::Sphere, metal, out * 0.4f + Vec3(0, 0.65f, 0), Vec3(0.12f));
    part(crown, "Gemma", PrimitiveMesh::Sphere, ruby, out * 0.46f + Vec3(0, 0.12f, 0), Vec3(0.11f));
  }
  // A golden diamond high over the crown, pulsing: the holder stands out from the far camera too.
  SceneObject& beacon = part(root, "Faro", PrimitiveMesh::Box, metal, {0, 2.4f, 0}, Vec3(0.6f), {0, 0, 45}).object();
  beacon.add<Pulse>(Vec3(0.55f), Vec3(0.8f), 0.6f, true);
  part(root, "Stelo", PrimitiveMesh::Cylinder, metal, {0, 1.6f, 0}, {0.08f, 0.5f, 0.08f});
  // A golden ring on the floor round the holder's feet marks them from anywhere in the arena.
  SceneObject& ring = part(root, "Alone", PrimitiveMesh::Cylinder, metal, {0, kHolderFloor, 0}, {1.9f, 0.02f, 1.9f})
                          .object();
  ring.add<Pulse>(Vec3(1.6f, 0.02f, 1.6f), Vec3(2.2f, 0.02f, 2.2f), 0.6f, true);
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
