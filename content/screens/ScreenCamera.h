#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party::content {

// The menu camera rig's parameters ("GiocatoriTrovati", "SelezioneLivello", "StartLivello",
// "RoundTerminato", "PartitaFinita") and its states: the round end's "RoundTerminato", then "Menu".
std::shared_ptr<const AnimationGraph> cameraRigGraph();

// Keeps its object's camera on exactly while a bool parameter of the menu's screens is true,
// so a menu screen shows its own stage.
class ScreenCamera : public Component {
 public:
  Ref<AnimationController> screens;
  std::string parameter;

  void OnFrame() override;
};

// A camera at a stage (pitch and yaw in degrees; 0, 0 looks along +z), drawn over the menu
// camera while the screen named parameter is open.
SceneObject& stageCamera(SceneObject& parent, const std::string& name, Vec3 at, glm::vec2 pitchYaw,
                         AnimationController& screens, const char* parameter);

}  // namespace party::content
