/*
 * Builds menu parts as nested scene objects. Texts and buttons start from an element placed by
 * anchor, offset and size, while panels stretch over their parent and follow a bool of an
 * animation controller. The helpers return what they made, so calls can be chained, as in
 * onPlate(text(...)), or the result adjusted afterwards.
 */
#include "content/art/Palette.h"
#include "content/cues/EventCues.h"
#include "content/screens/UiBuild.h"

#include "platform/scene/Scene.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

SceneObject& element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.add<UIRect>(anchor, offset, size);
  return o;
}

UIText& text(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::string content, float fontSize) {
  return element(parent, name, anchor, offset, size).add<UIText>(std::move(content), fontSize);
}

UIText& onPlate(UIText& t) {
  t.plate = kTextPlate;
  return t;
}

Button& button(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
               const std::string& label, Color color, std::function<void()> action, glm::vec2 size) {
  SceneObject& o = element(parent, name, anchor, offset, size);
  o.add<UIImage>(color);
  // Every menu press is heard.
  auto& b = o.add<Button>([&scene = o.scene(), action = std::move(action)] {
    if (EventCues* cues = eventCues(scene)) cues->heard(Cue::MenuClick);
    if (action) action();
  });
  // captionSize finds the caption by this name, so the two must change together.
  SceneObject& caption = o.scene().create("Testo", &o);
  UIRect::stretch(caption);
  caption.add<UIText>(label, 40.0f).color = inkOn(color);
  return b;
}

Button& captionSize(Button& b, float size) {
  // A button without such a child, or whose child has no text, is returned unchanged.
  if (SceneObject* caption = b.object().findChild("Testo"))
    if (auto* t = caption->get<UIText>()) t->fontSize = size;
  return b;
}

SceneObject& panel(SceneObject& parent, const std::string& name, AnimationController& screens, const char* parameter) {
  SceneObject& o = parent.scene().create(name, &parent);
  UIRect::stretch(o);
  o.add<Panel>(&screens, parameter, glm::vec2(0.0f, 40.0f));
  // Small or narrow windows draw the screen smaller rather than cut it off.
  o.add<FitBox>(kScreenDesign);
  return o;
}

Button& backButton(SceneObject& panel, std::function<void()> action, const std::string& label) {
  Button& b = button(panel, "Indietro", {0.0f, 0.0f}, {130, 60}, label, Color{0.3f, 0.35f, 0.5f, 1}, std::move(action),
                     {200, 70});
  b.object().add<CancelButton>();
  return b;
}

}  // namespace party::content
