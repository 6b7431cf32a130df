#include "content/objects/Avatars.h"

#include <array>
#include <memory>
#include <string>

#include "content/art/Palette.h"
#include "content/art/SkinFigure.h"
#include "content/objects/AvatarMotion.h"
#include "content/objects/AvatarPose.h"
#include "content/objects/Effects.h"
#include "content/objects/FaceCamera.h"
#include "content/objects/FollowCamera.h"
#include "content/objects/LevelFraming.h"
#include "content/objects/NameLabel.h"
#include "content/objects/NetworkedObjects.h"
#include "content/objects/SlotMarks.h"
#include "game/characters/Bot.h"
#include "game/characters/MovimentoPg.h"
#include "game/characters/Pg.h"
#include "game/characters/PgMultiplayer.h"
#include "game/characters/TransformViewFix.h"
#include "game/minigames/PugnoSkill.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VirtualJoystick.h"

namespace party::content {

namespace {

constexpr float kRunSpeed = 5.0f;  // units per second at full forward input
constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.6f;
// A bot runs a little slower than a player (5, or 6 with the match's 1.2) and takes a moment to
// get going, so a new player can outrun it and still has to mind it.
constexpr float kBotSpeed = 4.2f;
constexpr float kBotAcceleration = 9.0f;
// Waypoints stand on the floor; arriving within this reach ends a bot's walk.
constexpr float kBotStoppingDistance = 0.8f;

using PaintLooks = std::array<MaterialPtr, 4>;

void addRules(SceneObject& avatar, const PaintLooks& paints) {
  auto& rules = avatar.add<Pg>();
  for (std::size_t k = 0; k < 4; ++k) rules.Fx[k] = avatar.scene().templateRef(kPaintSplashes[k]);
  rules.MinigiocoCol = {paints[0], paints[1], paints[2], paints[3]};
}

std::shared_ptr<const AnimationGraph> avatarGraph() {
  auto g = std::make_shared<AnimationGraph>();
  g->parameters = {{"Avanti", ParameterType::Float},
                   {"Ruota", ParameterType::Float},
                   {"Corsa", ParameterType::Bool},
                   {"Vittoria", ParameterType::Trigger},
                   {"Sconfitta", ParameterType::Trigger},
                   {kSpeedParameter, ParameterType::Float},
                   {kPunchParameter, ParameterType::Float},
                   {kHitParameter, ParameterType::Bool},
                   {kFallParameter, ParameterType::Bool},
                   {kWaveParameter, ParameterType::Bool}};
  AnimationState run{"Corsa", 0.6f, true};
  run.blend = {RootBlend{"Avanti", Vec3(0, 0, kRunSpeed), 0.0f}};
  g->states = {run, AnimationState{"Vittoria", kCheerSeconds, false},
              AnimationState{"Sconfitta", kSulkSeconds, false}};
  g->transitions = {Transition{"", "Vittoria", {Condition{Condition::Kind::Trigger, "Vittoria"}}},
                    Transition{"", "Sconfitta", {Condition{Condition::Kind::Trigger, "Sconfitta"}}},
                    Transition{"Vittoria", "Corsa", {}, true}, Transition{"Sconfitta", "Corsa", {}, true}};
  return g;
}

// What every seat's avatar has, human or bot: the body, its look and its network presence.
// label: the name shown above the head; empty shows the owner's nickname.
SceneObject& buildBody(SceneObject& carrier, int slot, int skin, const std::shared_ptr<const AnimationGraph>& graph,
                       const PaintLooks& paints, const std::string& label) {
  carrier.setTag("Pg" + std::to_string(slot) + "'");
  SceneObject& avatar = carrier.scene().create("Pg", &carrier);
  avatar.setTag("Pg" + std::to_string(slot));
  avatar.transform().localPosition = {0, 0.1f, 0};
  avatar.add<NetworkView>();
  avatar.add<RigidBody>(1.0f).setConstraints(Freeze::Rotation);
  SceneObject& shape = carrier.scene().create("Collider", &avatar);
  shape.transform().localPosition = {0, kBodyHeight / 2, 0};
  shape.add<CapsuleCollider>(kBodyRadius, kBodyHeight);
  auto& animation = avatar.add<AnimationController>(graph);

  // The figure in a child of its own, so the cheer and the sulk can move it off the body.
  SceneObject& figure = carrier.scene().create("Figura", &avatar);
  addFigure(figure, skin, makeMaterial("Slot" + std::to_string(slot), slotColor(slot)));
  auto& pose = avatar.add<AvatarPose>();
  pose.controller = &animation;
  pose.figure = &figure;
  avatar.add<AvatarMotion>().controller = &animation;
  SceneObject& punch = carrier.scene().create("SpawnPugno", &avatar);
  punch.transform().localPosition = {0, 0.8f, 0.7f};
  SceneObject& name = carrier.scene().create("Nome", &avatar);
  name.transform().localPosition = {0, LabelOverHeadgear::kBare, 0};
  name.add<LabelOverHeadgear>();
  name.add<FaceCamera>();
  name.add<TextMesh>(label.empty() ? "" : slotGlyph(slot) + std::string(" ") + label, slotColor(slot))
      .characterSize = 0.35f;
  if (label.empty()) name.add<NameLabel>().slot = slot;
  avatar.add<TransformViewFix>();
  addRules(avatar, paints);
  return avatar;
}

void buildPlayer(SceneObject& carrier, int slot, int skin, const std::shared_ptr<const AnimationGraph>& graph,
                 const PaintLooks& paints) {
  SceneObject& avatar = buildBody(carrier, slot, skin, graph, paints, "");
  Scene& s = carrier.scene();

  SceneObject& cam = s.create("CameraPg", &carrier);
  auto& follow = cam.add<FollowCamera>();
  follow.target = &avatar;
  cam.add<LevelFraming>().follow = &follow;
  Camera& camera = cam.add<Camera>();
  camera.main = true;
  camera.depth = 1.0f;
  // The menu camera rig shows the seats; the follow camera takes over when a round starts.
  camera.setEnabled(false);

  SceneObject& ui = s.create("CanvasPg", &carrier);
  ui.add<Canvas>().sortOrder = 1;
  UIRect::stretch(ui);
  SceneObject& stick = s.create("Joystick", &ui);
  stick.add<UIRect>(glm::vec2(0.0f, 1.0f), glm::vec2(190.0f, -190.0f), glm::vec2(240.0f));
  // Shown, and pressed, only during play.
  stick.add<UIImage>(Color{1, 1, 1, 0.25f}, UIImage::Shape::Circle).setEnabled(false);
  const StickAxes axes = StickAxes::ofSlot(slot);
  stick.add<VirtualJoystick>(axes.horizontal, axes.vertical);
  stick.add<TouchOnly>();

  auto& move = avatar.add<MovimentoPg>();
  move.JoyScript = axes;
  // Held on the seat until a round starts and lets it run.
  move.setEnabled(false);
  auto& skill = avatar.add<PugnoSkill>();
  skill.TempoRicaricaSkill = kPunchRechargeSeconds;
  auto& presence = avatar.add<PgMultiplayer>();
  presence.ScriptDaIgnorare = {Ref<Component>(&move), Ref<Component>(&skill)};
  presence.OggettiDaIgnorare = {Ref<SceneObject>(&cam), Ref<SceneObject>(&ui)};
}

// Bots wear the default skin and are moved by their agent, switched on by their first contact.
void buildBot(SceneObject& carrier, int slot, const std::shared_ptr<const AnimationGraph>& graph,
              const PaintLooks& paints) {
  SceneObject& avatar = buildBody(carrier, slot, 0, graph, paints, "Bot" + std::to_string(slot));
  auto& agent = avatar.add<NavAgent>();
  agent.speed = kBotSpeed;
  agent.acceleration = kBotAcceleration;
  agent.stoppingDistance = kBotStoppingDistance;
  agent.setEnabled(false);
  auto& brain = avatar.add<Bot>();
  brain.AgenteNav = &agent;
  auto& presence = avatar.add<PgMultiplayer>();
  presence.ScriptDaIgnorare = {Ref<Component>(&brain), Ref<Component>(&agent)};
}

}  // namespace

std::string playerTemplate(int slot, int skin) {
  return "Pg" + std::to_string(slot) + std::to_string(skin);
}

std::string botTemplate(int slot) {
  return "Bot" + std::to_string(slot);
}

void addAvatarTemplates(Scene& scene) {
  const auto graph = avatarGraph();
  const PaintLooks paints = paintMaterials(scene.app());
  for (int slot = 1; slot <= 4; ++slot)
    for (int skin = 0; skin < kSkins; ++skin)
      scene.addTemplate(playerTemplate(slot, skin),
                        [slot, skin, graph, paints](SceneObject& root) { buildPlayer(root, slot, skin, graph, paints); });
  for (int slot = 1; slot <= 4; ++slot)  // slot 1 only ever for a player whose line dropped
    scene.addTemplate(botTemplate(slot), [slot, graph, paints](SceneObject& root) { buildBot(root, slot, graph, paints); });
}

}  // namespace party::content
