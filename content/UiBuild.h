#pragma once
// Building blocks of the menu interface: anchored elements, texts, buttons and panels.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/render/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"

namespace party::content {

SceneObject& element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

UIText& text(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::string content, float fontSize);

// A coloured button with a centred caption.
Button& button(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
               const std::string& label, Color color, std::function<void()> action, glm::vec2 size = {260, 84});

// A full-screen part of the interface shown while the bool parameter of screens is true.
SceneObject& panel(SceneObject& parent, const std::string& name, AnimationController& screens, const char* parameter);

// A panel's way back, top left, which Escape and the gamepad's B press too.
Button& backButton(SceneObject& panel, std::function<void()> action, const std::string& label = "Back");

}  // namespace party::content
