#include "content/client/GameScene.h"
#include "content/objects/Spectator.h"

#include <string>

#include "content/art/Palette.h"
#include "content/levels/LevelParts.h"
#include "content/levels/Levels.h"
#include "content/objects/Avatars.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/SlotMarks.h"
#include "content/objects/SpawnedObjects.h"
#include "content/screens/MenuUi.h"
#include "content/screens/ScreenCamera.h"
#include "game/match/Multiplayer.h"
#include "game/match/StreamChecks.h"
#include "game/minigames/AvatarControlsPg.h"
#include "game/minigames/LevelRulesTable.h"
#include "game/services/Notifiche.h"
#include "game/services/Pubblicita.h"
#include "platform/app/App.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace party::content {

namespace {

// The podium stands apart from the levels, under open sky.
constexpr Vec3 kPodium{0.0f, 0.0f, -200.0f};
// The menu camera looks towards -z, so +x is on the left: slot 1 stands left of centre.
constexpr float kSeatX[4] = {1.2f, -1.2f, 3.6f, -3.6f};
constexpr float kSeatHeight[4] = {1.2f, 0.9f, 0.6f, 0.6f};
// Seats and ground reach this far down, so an avatar that lands fast cannot pass through them.
constexpr float kPodiumDepth = 4.0f;

void buildPodium(Multiplayer& m) {
  Scene& s = m.scene();
  SceneObject& podium = s.create("Podio");
  podium.transform().localPosition = kPodium;
  solidBox(podium, "Pavimento", {0, -kPodiumDepth / 2, 0}, {30, kPodiumDepth, 30},
           makeMaterial("Prato", {0.35f, 0.7f, 0.35f, 1}));
  const MaterialPtr stone = makeMaterial("Podio", {0.92f, 0.9f, 0.85f, 1});
  for (int k = 0; k < 4; ++k) {
    const float h = kSeatHeight[k];
    solidBox(podium, "Gradino" + std::to_string(k + 1), {kSeatX[k], (h - kPodiumDepth) / 2, 0},
             {2.2f, h + kPodiumDepth, 2.2f}, stone);
    // The seat's shape on the step's front, towards the menu camera.
    const int slot = k + 1;
    slotShapeMark(podium, slot, makeMaterial("Gradino" + std::to_string(slot), slotColor(slot)),
                  {kSeatX[k], std::min(h * 0.5f, 0.45f), 1.12f}, 0.55f, 0.04f, {-90, 0, 0});
    SceneObject& seat = s.create("Pos" + std::to_string(k + 1), &podium);
    seat.transform().localPosition = {kSeatX[k], h, 0};
    m.interface().Pos[Slot(slot)] = &seat;
  }
}

// The level-start spawns appear at Pos1 + (0, 0, 50), out of sight, before play: a walled pad
// catches what falls there until it removes itself.
void buildSpawnPad(Multiplayer& m) {
  SceneObject& pad = m.scene().create("ZonaSpawn");
  pad.transform().localPosition = m.interface().Pos[Slot(1)]->transform().position() + Vec3(0, -1.2f, 50);
  const MaterialPtr grey = makeMaterial("ZonaSpawn", {0.5f, 0.5f, 0.5f, 1});
  solidBox(pad, "Pavimento", {0, -0.25f, 0}, {40, 0.5f, 40}, grey);
  for (float side : {-1.0f, 1.0f}) {
    solidBox(pad, "Bordo", {side * 20, 1, 0}, {0.5f, 2, 40}, grey);
    solidBox(pad, "Bordo", {0, 1, side * 20}, {40, 2, 0.5f}, grey);
  }
}

void buildCameraRig(Multiplayer& m) {
  Scene& s = m.scene();
  SceneObject& rig = s.create("CameraUI");
  rig.transform().localPosition = kPodium + Vec3(0, 3.5f, 10.0f);
  rig.transform().localRotation = eulerDegrees(12, 180, 0);
  rig.add<Camera>().main = true;
  rig.add<AnimationController>(cameraRigGraph());
  m.interface().GraficaMenu.CameraUI = &rig;

  SceneObject& light = s.create("LuceMenu");
  // Steep, so the podium (seen from +z) and the gallery row (seen from -z) are both lit from the front.
  light.transform().localRotation = eulerDegrees(72, 165, 0);
  light.add<Light>();
  m.interface().GraficaMenu.LuceMenu = &light;

  SceneObject& fx = s.create("FxMenu");
  fx.transform().localPosition = kPodium + Vec3(0, 2.5f, -4);
  const MaterialPtr gold = makeMaterial("Coriandoli", {1.0f, 0.8f, 0.2f, 1}, false);
  for (int i = 0; i < 12; ++i) {
    SceneObject& bit = s.create("Coriandolo", &fx);
    // Two bunches either side of the podium, clear of the texts at the top of the screen.
    const float side = i < 6 ? -1.0f : 1.0f;
    bit.transform().localPosition = {side * (7.0f + static_cast<float>(i % 3) * 1.3f), static_cast<float>(i % 2) * 1.4f,
                                     0};
    bit.transform().localScale = Vec3(0.3f);
    bit.add<MeshRenderer>(PrimitiveMesh::Sphere, gold);
  }
  m.interface().GraficaMenu.FxMenu = &fx;
}

}  // namespace

Multiplayer& buildGameScene(App& app) {
  Scene& s = app.scene();
  addAvatarTemplates(s);
  SceneObject& manager = s.create("Manager2");
  manager.add<NetworkView>().setSceneId(kMatchViewId);
  manager.add<Pubblicita>();
  auto& reminders = manager.add<Notifiche>();
  reminders.OrarioNotifica = 18;
  reminders.TitoloNotOrario = "Time for a match?";
  reminders.ContenutoNotOrario = "Three quick rounds are waiting: come back and take the crown.";
  auto& m = manager.add<Multiplayer>();
  m.giveLevels(makeLevelRules(m.levelParts()));
  m.giveAvatarControls(makeAvatarControls());
  manager.add<StreamChecks>();
  MatchState start;
  start.TempoSelLivello = kTempoSelLivelloStart;
  start.TempoLivello = kTempoLivelloStart;
  m.adopt(start);
  buildCameraRig(m);  // the menu's panels open on the rig's controller
  buildMenuUi(m);
  addCrownTemplates(m);
  addBombTemplates(m);
  addBallTemplates(m);
  addPunchTemplates(m);
  addSpawnedObjects(m);
  buildPodium(m);
  buildSpawnPad(m);
  buildLevels(m);
  buildSpectator(m);
  return m;
}

}  // namespace party::content
