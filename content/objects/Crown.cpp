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
constexpr float kShaftHeight = 9.0f;
// The slot's disc under the feet is 0.45 across its half: the ring's bars stand clear of it.
constexpr float kRingRadius = 0.85f;
constexpr int kRingBars = 10;

MaterialPtr gold(Scene& scene) { return sharedMaterial(scene.app(), "Oro", {1.0f, 0.78f, 0.1f, 1}, false); }

// Where the crown is, from any camera: a shaft of gold light from the floor up through the
// holder, whose foot shows below the score boxes when the holder is at the arena's far end, and
// a turning ring of gold bars round the feet, outside the slot's own disc so the holder's colour
// still shows in its middle.
void holderMarks(SceneObject& root) {
  const MaterialPtr light = sharedMaterial(root.scene().app(), "LuceCorona", {1.0f, 0.88f, 0.3f, 0.4f}, false);
  SceneObject& shaft = part(root, "Luce", PrimitiveMesh::Cylinder, light, {0, kHolderFloor + kShaftHeight / 2, 0},
                            {1.3f, kShaftHeight / 2, 1.3f})
                           .object();
  shaft.add<Pulse>(Vec3(1.2f, kShaftHeight / 2, 1.2f), Vec3(1.5f, kShaftHeight / 2, 1.5f), 0.6f, true);
  SceneObject& ring = root.scene().create("Alone", &root);
  ring.transform().localPosition = {0, kHolderFloor - 0.02f, 0};
  ring.add<Spin>().degreesPerSecond = 90.0f;
  ring.add<Pulse>(Vec3(1.0f), Vec3(1.3f, 1.0f, 1.3f), 0.6f, true);
  for (int k = 0; k < kRingBars; ++k) {
    const float turn = 360.0f / kRingBars * static_cast<float>(k);
    const float a = glm::radians(turn);
    part(ring, "Barra", PrimitiveMesh::Box, gold(root.scene()), Vec3(std::sin(a), 0, std::cos(a)) * kRingRadius,
         {0.34f, 0.03f, 0.16f}, {0, turn, 0});
  }
}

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
  holderMarks(root);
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
