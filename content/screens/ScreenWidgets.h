#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIText.h"

namespace party::content {

// Keeps its object's graphics shown exactly while another graphic is, so the decoration of an
// element the match switches on and off goes with it.
class ShownWith : public Component {
 public:
  Ref<Graphic> source;

  void OnFrame() override;
};

// Shows the same words as another text (a shadow, or a name repeated on another screen).
class MirrorText : public Component {
 public:
  Ref<UIText> source;

  void OnFrame() override;
};

// Makes its text jump in size whenever the words change, then settle back.
class PopOnChange : public Component {
 public:
  float grow = 0.6f;  // extra size at the change, as a fraction

  void OnFrame() override;

 private:
  std::string last_;
  float baseSize_ = 0.0f;
  float since_ = 10.0f;
};

// A text with a dark copy just behind it, readable over the sky, the grass or a level.
UIText& shadowedText(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                     float fontSize, Color color);

}  // namespace party::content
