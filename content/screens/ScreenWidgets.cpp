/*
 * Small components that adjust an element's graphics every frame from something else's state, so
 * the code that writes a text or toggles an image needn't know about its decorations. shadowedText
 * combines two texts with a MirrorText: callers write only the returned one.
 */
#include "content/screens/ScreenWidgets.h"

#include <algorithm>
#include <cmath>

#include "content/screens/UiBuild.h"
#include "platform/app/App.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

void ShownWith::OnFrame() {
  // A source that is unset, disabled or under an inactive parent counts as hidden.
  const bool on = source && source->enabled() && source->object().activeInHierarchy();
  for (auto* g : object().getAll<Graphic>()) g->setEnabled(on);
}

void MirrorText::OnFrame() {
  if (auto* t = object().get<UIText>(); t && source) t->text = source->text;
}

void PopOnChange::OnFrame() {
  auto* t = object().get<UIText>();
  if (!t) return;
  // Taken once, before the size is first changed; read later it would include the jump, and the
  // text would keep growing.
  if (baseSize_ == 0.0f) baseSize_ = t->fontSize;
  if (t->text != last_) {
    last_ = t->text;
    since_ = 0.0f;
  }
  since_ += app().time().deltaTime();
  // The extra size fades exponentially: with `grow` at 0.6 the text is close to 1.6 times its size
  // at the change and about 1.08 times a quarter of a second later.
  t->fontSize = baseSize_ * (1.0f + grow * std::exp(-since_ * 8.0f));
}

UIText& shadowedText(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                     float fontSize, Color color) {
  // Created before the text it copies, so that it lies behind. The offset grows with the font but
  // has a floor: size 44 gives (2, 2.6), size 100 gives (4, 5.2).
  UIText& shadow = text(parent, name + "Ombra", anchor, at + glm::vec2(1.0f, 1.3f) * std::max(2.0f, fontSize * 0.04f),
                        size, "", fontSize);
  shadow.color = Color{0, 0, 0, 0.55f};
  UIText& t = onPlate(text(parent, name, anchor, at, size, "", fontSize));
  t.color = color;
  shadow.object().add<MirrorText>().source = &t;
  return t;
}

}  // namespace party::content
