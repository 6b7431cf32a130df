#include <array>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/Pulse.h"
#include "content/objects/SlotMarks.h"
#include "content/objects/Spin.h"
#include "game/characters/TransformViewFix.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "game/minigames/Palla.h"
#include "platform/audio/Synth.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kRadius = 0.8f;
constexpr float kMass = 0.6f;
constexpr float kFxSeconds = 0.7f;

std::string fxName(int slot) {
  return "FxPalla" + std::to_string(slot);
}

std::array<MaterialPtr, 4> slotLooks(App& app) {
  return {sharedMaterial(app, "PallaPg1", slotColor(1)), sharedMaterial(app, "PallaPg2", slotColor(2)),
          sharedMaterial(app, "PallaPg3", slotColor(3)), sharedMaterial(app, "PallaPg4", slotColor(4))};
}

// Slot k's mark: its shape in white on the six sides of the ball, so one always faces the camera.
SceneObject& slotMark(SceneObject& ball, int slot) {
  const MaterialPtr ink = sharedMaterial(ball.scene().app(), "SegnoPalla", {1, 1, 1, 1}, false);
  SceneObject& mark = ball.scene().create("Segno" + std::to_string(slot), &ball);
  const std::array<std::pair<Vec3, Vec3>, 6> sides{{{{0, 1, 0}, {0, 0, 0}},
                                                    {{0, -1, 0}, {180, 0, 0}},
                                                    {{1, 0, 0}, {0, 0, -90}},
                                                    {{-1, 0, 0}, {0, 0, 90}},
                                                    {{0, 0, 1}, {90, 0, 0}},
                                                    {{0, 0, -1}, {-90, 0, 0}}}};
  for (const auto& [normal, tilt] : sides)
    slotShapeMark(mark, slot, ink, normal * (kRadius - 0.02f), 0.62f, 0.08f, tilt);
  mark.setActive(false);
  return mark;
}

void buildBall(SceneObject& root) {
  root.add<NetworkView>();
  auto& ball = root.add<Palla>();
  ball.Colore = slotLooks(root.scene().app());
  for (int slot = 1; slot <= 4; ++slot)
    ball.Fx[static_cast<std::size_t>(slot - 1)] = root.scene().templateRef(fxName(slot));
  // The flags stream first, then the body: the ball's motion reaches the others like an avatar's.
  root.add<TransformViewFix>();
  auto& body = root.add<RigidBody>(kMass);
  body.setDrag(0.3f, 0.3f);
  root.add<SphereCollider>(kRadius);
  const MaterialPtr neutral = sharedMaterial(root.scene().app(), "PallaNeutra", {0.95f, 0.95f, 0.95f, 1});
  const MaterialPtr band = sharedMaterial(root.scene().app(), "FasciaPalla", {0.15f, 0.15f, 0.18f, 1});
  // The sphere comes first: it is the renderer the ball colours. The dark band shows it roll.
  MeshRenderer& sphere = part(root, "Sfera", PrimitiveMesh::Sphere, neutral, {0, 0, 0}, Vec3(2 * kRadius));
  part(root, "Fascia", PrimitiveMesh::Cylinder, band, {0, 0, 0}, {2.04f * kRadius, 0.12f, 2.04f * kRadius});
  const MaterialPtr shade = sharedMaterial(root.scene().app(), "OmbraPalla", {0.1f, 0.1f, 0.12f, 0.45f}, false);
  part(root, "Ombra", PrimitiveMesh::Cylinder, shade, {0, -kRadius, 0}, {2 * kRadius, 0.01f, 2 * kRadius})
      .object()
      .add<GroundShadow>()
      .fullWidth = 2 * kRadius;
  auto& marks = root.add<SlotMarks>();
  marks.look = &sphere;
  marks.colours = ball.Colore;
  for (int slot = 1; slot <= 4; ++slot) marks.marks[static_cast<std::size_t>(slot - 1)] = &slotMark(root, slot);
}

// A ring in the slot's colour that spreads over the floor where the ball met the base.
void buildBaseEffect(SceneObject& root, int slot) {
  const MaterialPtr look = makeMaterial("FxPalla", slotColor(slot), false);
  SceneObject& ring = root.scene().create("Onda", &root);
  // Spawned turned 90 degrees about x: turned back here so the ring lies flat.
  ring.transform().localRotation = eulerDegrees(-90, 0, 0);
  ring.add<MeshRenderer>(PrimitiveMesh::Cylinder, look);
  ring.add<Pulse>(Vec3(0.5f, 0.05f, 0.5f), Vec3(4.0f, 0.05f, 4.0f), kFxSeconds, false);
  root.add<DistruzioneOggetto>().TempoDistruzione = kFxSeconds;
}

void buildSound(Multiplayer& m) {
  Synth synth(22050, 11);
  // A ringing two-tone bell, long and pure, unlike the short slides of painting and drops.
  const Envelope ring{0.002f, 0.5f, 0.0f, 0.1f};
  const std::array<AudioClip, 2> tones{synth.tone("Campana", Tone{Wave::Sine, 880.0f, 0.0f, 0.6f, 0.4f, ring}),
                                       synth.tone("Campana5", Tone{Wave::Sine, 1318.5f, 0.0f, 0.6f, 0.25f, ring})};
  const auto clip = std::make_shared<AudioClip>(synth.layer("CambioColore", tones));
  SceneObject& sound = m.scene().create("SuonoCambioColorePalla");
  m.interface().Audio.EffettiSonori.emplace_back(&sound.add<AudioSource>(clip));
}

}  // namespace

void addBallTemplates(Multiplayer& m) {
  m.scene().addTemplate("Palla", buildBall);
  for (int slot = 1; slot <= 4; ++slot)
    m.scene().addTemplate(fxName(slot), [slot](SceneObject& root) { buildBaseEffect(root, slot); });
  buildSound(m);
}

}  // namespace party::content
