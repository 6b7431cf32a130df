/*
 * Small widgets that poll each frame and adjust the graphics or text on their own object.
 */
#include "content/ScreenWidgets.h"

#include <cmath>

#include "platform/app/App.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

void ShownWith::OnFrame() {
  const bool on = source && source->enabled() && source->object().activeInHierarchy();
  for (auto* g : object().getAll<Graphic>()) g->setEnabled(on);
}

void MirrorText::OnFrame() {
  if (auto* t = object().get<UIText>(); t && source) t->text = source->text;
}

void PopOnChange::OnFrame() {
  auto* t = object().get<UIText>();
  if (!t) return;
  // Taken once, before the first scaling; a later reading would include the growth.
  if (baseSize_ == 0.0f) baseSize_ = t->fontSize;
  if (t->text != last_) {
    last_ = t->text;
    since_ = 0.0f;
  }
  since_ += app().time().deltaTime();
  // With grow 0.6, the factor 0.25 s after a change is 1 + 0.6 * e^-2, about 1.08.
  t->fontSize = baseSize_ * (1.0f + grow * std::exp(-since_ * 8.0f));
}

}  // namespace party::content
