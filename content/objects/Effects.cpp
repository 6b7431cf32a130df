/*
 * Registers short-lived visual effects: a burst for a fall and one paint splash per slot.
 * Materials are made at registration and captured by the builders, so repeated spawns reuse them.
 * Every root gets a removal timer, and nobody has to clean up after spawning one.
 */
#include "content/objects/Effects.h"

#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/art/SkinFigure.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

using P = PrimitiveMesh;

constexpr float kFallBurstSeconds = 1.5f;
constexpr float kSplashSeconds = 0.6f;

void addFallBurst(Scene& scene) {
  const MaterialPtr dust = makeMaterial("Polvere", {0.95f, 0.95f, 1.0f, 1}, false);
  const MaterialPtr ring = makeMaterial("Onda", {0.55f, 0.8f, 1.0f, 1}, false);
  scene.addTemplate(std::string(kFxCaduta), [=](SceneObject& root) {
    root.add<DistruzioneOggetto>().TempoDistruzione = kFallBurstSeconds;
    // Spawned tilted -90 degrees about x; this child stands upright again.
    SceneObject& upright = root.scene().create("Contenuto", &root);
    // Cancels the root's tilt, so the offsets below can treat y as up.
    upright.transform().localRotation = eulerDegrees(90, 0, 0);
    part(upright, "Onda", P::Cylinder, ring, {0, 0, 0}, {3.0f, 0.05f, 3.0f});
    for (int i = 0; i < 6; ++i) {
      const float a = glm::radians(60.0f * static_cast<float>(i));
      // Six puffs stand 60 degrees apart, inside the ring's 1.5 radius; i % 2 alternates their
      // heights between 0.5 and 0.8.
      part(upright, "Spruzzo", P::Sphere, dust,
           {std::cos(a) * 1.2f, 0.5f + 0.3f * static_cast<float>(i % 2), std::sin(a) * 1.2f}, Vec3(0.45f));
    }
  });
}

// A flat blot in the slot's colour with drops around it; the drops' count marks the slot too.
void addSplash(Scene& scene, int slot) {
  const MaterialPtr paint = makeMaterial("Schizzo" + std::to_string(slot), slotColor(slot), false);
  // Slots count from 1 and the names from 0; the avatars' rules look up the same names in that
  // order.
  scene.addTemplate(std::string(kPaintSplashes[static_cast<std::size_t>(slot - 1)]), [=](SceneObject& root) {
    root.add<DistruzioneOggetto>().TempoDistruzione = kSplashSeconds;
    part(root, "Macchia", P::Cylinder, paint, {0, 0.02f, 0}, {1.4f, 0.01f, 1.4f});
    // Slot 1 gets three drops 120 degrees apart, slot 4 six at 60.
    for (int i = 0; i < slot + 2; ++i) {
      const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(slot + 2));
      // The drops begin at 0.79 from the centre, clear of the blot's 0.7 edge, so they can be
      // counted.
      part(root, "Goccia", P::Sphere, paint, {std::cos(a) * 0.9f, 0.12f, std::sin(a) * 0.9f}, Vec3(0.22f));
    }
  });
}

}  // namespace

void addEffectTemplates(Scene& scene) {
  addFallBurst(scene);
  for (int slot = 1; slot <= 4; ++slot) addSplash(scene, slot);
}

}  // namespace party::content
