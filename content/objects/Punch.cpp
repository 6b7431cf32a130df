#include <array>

#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/cues/CueHooks.h"
#include "content/objects/AvatarMotion.h"
#include "content/objects/NetworkedObjects.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Spintone.h"
#include "platform/audio/Synth.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

// A kinematic punch carries what it meets to the end of its flight: a short one makes it a shove.
constexpr float kLifeSeconds = 0.4f;
constexpr float kStepPerFrame = 0.2f;
// Small enough to start clear of the puncher's own capsule from "SpawnPugno".
constexpr float kRadius = 0.3f;

void buildPunch(SceneObject& root) {
  root.add<NetworkView>();
  // Kinematic: it flies where it is moved and pushes whatever bodies stand in the way.
  root.add<RigidBody>(5.0f).setKinematic(true);
  root.add<SphereCollider>(kRadius);
  const MaterialPtr glove = sharedMaterial(root.scene().app(), "Guantone", {0.95f, 0.2f, 0.15f, 1});
  const MaterialPtr cuff = sharedMaterial(root.scene().app(), "Polsino", {0.96f, 0.96f, 0.96f, 1});
  part(root, "Pugno", PrimitiveMesh::Sphere, glove, {0, 0, 0}, Vec3(2 * kRadius));
  part(root, "Polsino", PrimitiveMesh::Cylinder, cuff, {0, 0, -0.3f}, {0.4f, 0.1f, 0.4f}, {90, 0, 0});
  const MaterialPtr puffLook = sharedMaterial(root.scene().app(), "Sbuffo", {0.85f, 0.85f, 0.85f, 1}, false);
  SceneObject& puff = root.scene().create("FxSparizione", &root);
  for (int k = 0; k < 4; ++k)
    part(puff, "Nuvola", PrimitiveMesh::Sphere, puffLook, {k % 2 ? 0.25f : -0.25f, k < 2 ? 0.2f : -0.2f, 0},
         Vec3(0.35f));
  puff.setActive(false);
  root.add<PunchLands>();
  root.add<PunchAnimation>();
  auto& punch = root.add<Spintone>();
  punch.TempoDistruzione = kLifeSeconds;
  punch.Vel = kStepPerFrame;
  punch.FxSparizione = &puff;
}

void buildSound(Multiplayer& m) {
  Synth synth(22050, 13);
  // A soft whoosh over a deep falling thump: a blow, not a crack.
  const std::array<AudioClip, 2> parts{
      synth.tone("Soffio", Tone{Wave::Noise, 0.0f, 0.0f, 0.12f, 0.2f, Envelope{0.03f, 0.04f, 0.5f, 0.05f}}),
      synth.tone("Colpo", Tone{Wave::Sine, 180.0f, 50.0f, 0.22f, 0.6f, Envelope{0.002f, 0.1f, 0.3f, 0.08f}})};
  const auto clip = std::make_shared<AudioClip>(synth.layer("Pugno", parts));
  SceneObject& sound = m.scene().create("SuonoPugnoSkill");
  m.interface().Audio.EffettiSonori.emplace_back(&sound.add<AudioSource>(clip));
}

}  // namespace

void addPunchTemplates(Multiplayer& m) {
  m.scene().addTemplate(kPunchTemplate, buildPunch);
  buildSound(m);
}

}  // namespace party::content
