#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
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

}  // namespace party::content
