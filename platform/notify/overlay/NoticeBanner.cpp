/*
 * Builds a banner once, then refreshes it after each frame from the notifier's oldest waiting
 * notice. The banner keeps no notice of its own: OK only removes the front of the notifier's
 * queue, and the next refresh shows the one behind it or hides the banner.
 */
#include "platform/notify/overlay/NoticeBanner.h"

#include "platform/app/App.h"
#include "platform/notify/Notifier.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace party {
namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.95f};
constexpr Color kButton{0.25f, 0.27f, 0.36f, 1.0f};

// Read as centres, the offsets fit the 900 wide banner: the icon spans 30 to 90, the title 120 to
// 740 and the button 760 to 880.
SceneObject& part(Scene& scene, const char* name, SceneObject& parent, glm::vec2 offset, glm::vec2 size) {
  SceneObject& o = scene.create(name, &parent);
  o.add<UIRect>(glm::vec2(0.0f), offset, size);  // from the banner's top-left corner
  return o;
}

UIText& label(SceneObject& o, float size) {
  UIText& t = o.add<UIText>(std::string(), size, colors::white);
  t.alignment = TextAlign::Left;
  return t;
}

}  // namespace

void NoticeBanner::OnCreate() {
  Scene& s = scene();
  object().add<Canvas>().sortOrder = kSortOrder;
  UIRect::stretch(object());

  SceneObject& banner = s.create("Banner", &object());
  banner.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 100), glm::vec2(900, 150));
  banner.add<UIImage>(kPanel).cornerRadius = 16.0f;

  icon_ = &part(s, "Icon", banner, {60, 75}, {60, 60}).add<UIImage>(colors::white, UIImage::Shape::Circle);
  title_ = &label(part(s, "Title", banner, {430, 45}, {620, 50}), 34);
  text_ = &label(part(s, "Text", banner, {430, 105}, {620, 70}), 26);

  SceneObject& ok = part(s, "Ok", banner, {820, 75}, {120, 64});
  ok.add<UIImage>(kButton).cornerRadius = 12.0f;
  ok.add<Button>([this] {
    // Looked up at each press, since there may be no notifier; with an empty queue takeNotice()
    // does nothing.
    if (Notifier* n = app().find<Notifier>()) n->takeNotice();
  });
  SceneObject& okText = s.create("Label", &ok);
  UIRect::stretch(okText);
  okText.add<UIText>("OK", 28.0f, colors::white);

  // Left shown until the frame's end: parts made while hidden would wake a frame after they
  // appear and miss a press in it.
  banner_ = &banner;
}

void NoticeBanner::OnAfterFrame() {
  const Notifier* n = app().find<Notifier>();
  const bool show = n && !app().paused() && !n->notices().empty();
  banner_->setActive(show);
  if (!show) return;
  // front() needs a non-empty queue, which the return above ensures.
  const Notification& front = n->notices().front();
  title_->text = front.title;
  text_->text = front.text;
  icon_->color = front.iconColor;
}

}  // namespace party
