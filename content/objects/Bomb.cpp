/*
 * Registers two spawnable templates, the bomb that is carried and the blast that follows it. Each
 * builder runs on a fresh root and adds the network view first, then the game script, then the
 * visible parts as children. The bomb has no timer here, so its end is left to its script, while
 * the blast carries its own lifetime.
 */
#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/Pulse.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "game/minigames/EsplosioneBomba.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kBlastSeconds = 1.2f;
constexpr float kFlashSeconds = 0.15f;
// Reaches down over the holder's body: a pass needs the two avatars to bump into each other.
const Vec3 kTouchSize{1.5f, 2.4f, 1.5f};
// Half of 2.4 is 1.2, so around a centre of -1 the box spans y from -2.2 to 0.2, almost all of it
// below the bomb's origin.
const Vec3 kTouchCentre{0.0f, -1.0f, 0.0f};

void buildBomb(SceneObject& root) {
  root.add<NetworkView>();
  auto& touch = root.add<BoxCollider>(kTouchSize);
  // A trigger reports overlaps without pushing, so the box can cover the holder's body and not
  // shove anyone away.
  touch.setTrigger(true);
  touch.setCenter(kTouchCentre);
  root.add<Bomba>();
  const MaterialPtr shell = sharedMaterial(root.scene().app(), "Bomba", {0.08f, 0.08f, 0.1f, 1});
  const MaterialPtr fuse = sharedMaterial(root.scene().app(), "Miccia", {0.55f, 0.4f, 0.25f, 1});
  const MaterialPtr sparkLook = sharedMaterial(root.scene().app(), "Scintilla", {1.0f, 0.95f, 0.45f, 1}, false);
  part(root, "Guscio", PrimitiveMesh::Sphere, shell, {0, 0.65f, 0}, Vec3(1.3f));
  part(root, "Tappo", PrimitiveMesh::Cylinder, shell, {0, 1.32f, 0}, {0.4f, 0.1f, 0.4f});
  // Cylinders are two units tall before scaling: the fuse runs from 1.33 to 1.77, starting inside
  // the cap and ending inside the spark at 1.85.
  part(root, "Miccia", PrimitiveMesh::Cylinder, fuse, {0, 1.55f, 0}, {0.09f, 0.22f, 0.09f});
  // A big white-hot spark that swells and shrinks: the holder is seen from across the arena.
  SceneObject& spark = root.scene().create("Fiamma", &root);
  spark.transform().localPosition = {0, 1.85f, 0};
  spark.add<MeshRenderer>(PrimitiveMesh::Sphere, sparkLook);
  spark.add<Pulse>(Vec3(0.35f), Vec3(0.9f), 0.25f, true);
}

void buildBlast(SceneObject& root) {
  root.add<NetworkView>();
  root.add<EsplosioneBomba>().TempoDistruzione = kBlastSeconds;
  const MaterialPtr fireLook = sharedMaterial(root.scene().app(), "Fuoco", {1.0f, 0.5f, 0.08f, 1}, false);
  const MaterialPtr flashLook = sharedMaterial(root.scene().app(), "Lampo", {1.0f, 1.0f, 0.9f, 1}, false);
  SceneObject& fire = root.scene().create("Fuoco", &root);
  fire.add<MeshRenderer>(PrimitiveMesh::Sphere, fireLook);
  // Swells for 0.72 of the blast's 1.2 seconds, so full size is reached before the root goes.
  fire.add<Pulse>(Vec3(0.5f), Vec3(4.0f), kBlastSeconds * 0.6f, false);
  SceneObject& flash = root.scene().create("Lampo", &root);
  flash.add<MeshRenderer>(PrimitiveMesh::Sphere, flashLook);
  flash.add<Pulse>(Vec3(1.0f), Vec3(7.0f), kFlashSeconds, false);
  // The timer sits on the flash alone, which goes after 0.15 seconds and leaves the fire showing.
  flash.add<DistruzioneOggetto>().TempoDistruzione = kFlashSeconds;
}

}  // namespace

void addBombTemplates(Multiplayer& m) {
  m.scene().addTemplate("Bomba", buildBomb);
  m.scene().addTemplate("EsplosioneBomba", buildBlast);
}

}  // namespace party::content
