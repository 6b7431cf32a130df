/*
 * Registers a template for a timed tile blast. Its builder gives the root the fuse and sound
 * timings, then hangs a trigger volume and two sets of visuals under an upright child. While the
 * object lives, a small component watches the fuse's collider flag and swaps the warning visuals
 * for the blast ones.
 */
#include "content/objects/TileExplosion.h"

#include <string>

#include "content/art/SkinFigure.h"
#include "content/cues/CueHooks.h"
#include "content/objects/ContactSounds.h"
#include "game/minigames/EsplosioneMattonella.h"
#include "game/minigames/PlaySfx.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

using P = PrimitiveMesh;

// Swaps the warning mark for the blast once the volume is live.
class ExplosionLook : public Component {
 public:
  Ref<EsplosioneMattonella> fuse;
  Ref<SceneObject> warning, blast;

  void OnFrame() override {
    // The warning's own active state doubles as the "already swapped" flag: once it is off, later
    // frames stop here.
    if (!fuse || !fuse->ColliderAttivo || !warning || !warning->activeSelf()) return;
    warning->setActive(false);
    blast->setActive(true);
  }
};

}  // namespace

void addTileExplosionTemplate(Scene& scene) {
  const MaterialPtr mark = makeMaterial("Avviso", {1.0f, 0.55f, 0.1f, 1}, false);
  const MaterialPtr fire = makeMaterial("Fiamma", {1.0f, 0.3f, 0.05f, 1}, false);
  const MaterialPtr core = makeMaterial("Nucleo", {1.0f, 0.95f, 0.5f, 1}, false);
  // The materials are captured by value, so the builder can run after this function has returned
  // and all roots share the same three.
  scene.addTemplate(std::string(kTileExplosion), [=](SceneObject& root) {
    Scene& s = root.scene();
    auto& fuse = root.add<EsplosioneMattonella>();
    // The collider and the sound below take the same 1.0 second delay and must change together; a
    // lifetime of 1.5 leaves half a second for the blast.
    fuse.AttivazioneCollider = kExplosionWarningSeconds;
    fuse.DistruzioneOggetto = kExplosionLifeSeconds;
    root.add<TileCrack>();
    auto& bang = root.add<PlaySfx>();
    bang.RitardoAudio = kExplosionWarningSeconds;
    bang.NomeSfx = std::string(kBlastSound);
    // Spawned tilted -90 degrees about x; this child stands upright again.
    SceneObject& upright = s.create("Contenuto", &root);
    upright.transform().localRotation = eulerDegrees(90, 0, 0);

    SceneObject& volume = s.create("Volume", &upright);
    volume.setTag("Esplosione");
    auto& box = volume.add<BoxCollider>(Vec3(1.9f, 2.0f, 1.9f));
    box.setTrigger(true);
    box.setCenter({0, 0.6f, 0});
    // Starts disabled, like the blast visuals, so that nothing is hit while the warning shows.
    box.setEnabled(false);

    SceneObject& warning = s.create("Avviso", &upright);
    part(warning, "Cerchio", P::Cylinder, mark, {0, -0.3f, 0}, {1.8f, 0.02f, 1.8f});
    part(warning, "Punto", P::Sphere, mark, {0, 0.4f, 0}, Vec3(0.35f));
    SceneObject& blast = s.create("Scoppio", &upright);
    part(blast, "Fiamma", P::Sphere, fire, {0, 0.4f, 0}, {1.9f, 1.6f, 1.9f});
    part(blast, "Nucleo", P::Sphere, core, {0, 0.5f, 0}, Vec3(1.0f));
    blast.setActive(false);

    auto& look = root.add<ExplosionLook>();
    look.fuse = &fuse;
    look.warning = &warning;
    look.blast = &blast;
  });
}

}  // namespace party::content
