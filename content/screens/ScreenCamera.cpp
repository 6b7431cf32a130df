/*
 * Gives menu screens their own cameras and supplies the graph for the menu's camera rig.
 * stageCamera places a camera and adds a ScreenCamera, which then copies one bool of the screens'
 * controller to the camera each frame.
 */
#include "content/screens/ScreenCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {
constexpr Color kBackdrop{0.13f, 0.11f, 0.22f, 1};
}

std::shared_ptr<const AnimationGraph> cameraRigGraph() {
  auto g = std::make_shared<AnimationGraph>();
  for (const char* b : {"GiocatoriTrovati", "SelezioneLivello", "StartLivello", "RoundTerminato", "PartitaFinita"})
    g->parameters.push_back({b, ParameterType::Bool});
  g->states = {AnimationState{"Menu", 1.0f, true}, AnimationState{"RoundTerminato", 1.0f, false}};
  g->transitions = {Transition{"RoundTerminato", "Menu", {}, true}};
  return g;
}

void ScreenCamera::OnFrame() {
  auto* camera = object().get<Camera>();
  // Only the camera is switched, not its object, so this component can turn it on again.
  if (camera && screens) camera->setEnabled(screens->getBool(parameter));
}

SceneObject& stageCamera(SceneObject& parent, const std::string& name, Vec3 at, glm::vec2 pitchYaw,
                         AnimationController& screens, const char* parameter) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = eulerDegrees(pitchYaw.x, pitchYaw.y, 0);
  auto& camera = o.add<Camera>();
  camera.main = true;
  camera.depth = 0.5f;  // over the menu rig, under the avatars' follow cameras
  camera.background = kBackdrop;
  camera.farClip = 40.0f;  // the stage only, not the podium or the levels far behind it
  // Off until the first OnFrame has read the parameter, so the stage isn't drawn over the menu
  // before its screen opens.
  camera.setEnabled(false);
  auto& toggle = o.add<ScreenCamera>();
  toggle.screens = &screens;
  toggle.parameter = parameter;
  return o;
}

}  // namespace party::content
