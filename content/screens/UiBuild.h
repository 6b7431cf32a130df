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

// A dark plate just behind the words, for texts that stand over the 3D scene.
inline constexpr Color kTextPlate{0.04f, 0.05f, 0.09f, 0.8f};
UIText& onPlate(UIText& text);

// A coloured button with a centred caption, in whichever ink reads on the colour.
Button& button(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
               const std::string& label, Color color, std::function<void()> action, glm::vec2 size = {260, 84});

// The caption of a button made above at another size than the usual 40, for a long or a low one.
Button& captionSize(Button& b, float size);

// The least canvas units a screen needs: smaller windows shrink it to fit, and a larger
// interface scale draws it larger until only this much room is left, which 150 % leaves on a
// 16:9 window (1280 x 720 at 150 %): every screen grows the whole way there.
inline constexpr glm::vec2 kScreenDesign{853.0f, 480.0f};
// Where a slot's name and score box stand across the top, as a share of the width: clear of the
// timer between the middle two even in the least room a screen has.
inline float slotColumn(int slot) {
  constexpr float kColumns[] = {0.1f, 0.3f, 0.7f, 0.9f};
  return kColumns[slot - 1];
}
// The least room anything placed straight on the canvas needs.
inline constexpr glm::vec2 kCanvasDesign{800.0f, 480.0f};

// A full-screen part of the interface shown while the bool parameter of screens is true, kept
// within the window in the room it needs (see kScreenDesign).
SceneObject& panel(SceneObject& parent, const std::string& name, AnimationController& screens, const char* parameter);

// A panel's way back, top left, which Escape and the gamepad's B press too.
Button& backButton(SceneObject& panel, std::function<void()> action, const std::string& label = "Back");

}  // namespace party::content
