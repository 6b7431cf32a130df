/*
 * Builds the ad panel once in OnCreate(), then copies the ad service's state into it late in each
 * frame. The overlay keeps no ad state of its own: OnAfterFrame() asks for the current playback,
 * hides the panel if there is none, and otherwise lets show() fill the widgets. The close button
 * is the one path back to the service.
 */
#include "platform/ads/overlay/AdOverlay.h"

#include "platform/ads/AdService.h"
#include "platform/app/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace party {
namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.12f, 1.0f};
constexpr Color kAccent{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr Color kButton{0.2f, 0.22f, 0.3f, 1.0f};

// The y anchor runs downward, with 1 at the bottom edge, so parts anchored at 0 hang from the top
// and a positive y offset moves them down.
SceneObject& part(Scene& scene, const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 offset,
                  glm::vec2 size) {
  SceneObject& o = scene.create(name, &parent);
  o.add<UIRect>(anchor, offset, size);
  return o;
}

UIText& label(SceneObject& o, float size, Color color, TextAlign align = TextAlign::Center) {
  UIText& t = o.add<UIText>(std::string(), size, color);
  t.alignment = align;
  return t;
}

}  // namespace

void AdOverlay::OnCreate() {
  Scene& s = scene();
  object().add<Canvas>().sortOrder = kSortOrder;
  UIRect::stretch(object());

  SceneObject& screen = s.create("Screen", &object());
  UIRect::stretch(screen);
  screen.add<UIImage>(kBackdrop);  // opaque and pressable: nothing under an ad takes a press

  label(part(s, "Tag", screen, {0, 0}, {70, 40}, {100, 40}), 24, colors::grey).text = "Ad";
  title_ = &label(part(s, "Title", screen, {0.5f, 0.5f}, {0, -70}, {1000, 90}), 60, kAccent);
  text_ = &label(part(s, "Text", screen, {0.5f, 0.5f}, {0, 40}, {900, 120}), 32, colors::white);
  countdown_ = &label(part(s, "Countdown", screen, {1, 0}, {-150, 40}, {260, 50}), 30, colors::white, TextAlign::Right);

  SceneObject& bar = s.create("Progress", &screen);
  UIRect& along = bar.add<UIRect>();  // the bottom edge, the window's full width
  along.anchorMin = {0, 1};
  along.anchorMax = {1, 1};
  along.pivot = {0.5f, 1};
  // The anchors already span the full width, so a width of 0 adds nothing to it; 12 is the bar's
  // height, and the pivot at y 1 keeps it above the edge.
  along.size = {0, 12};
  progress_ = &bar.add<UIImage>(kAccent);
  progress_->fill = UIImage::Fill::Horizontal;

  SceneObject& close = part(s, "Close", screen, {1, 0}, {-150, 110}, {260, 64});
  close.add<UIImage>(kButton).cornerRadius = 12.0f;
  close.add<Button>([this] {
    // The service is looked up at the press, so an app without one does nothing here. close()
    // checks for itself whether the ad may end yet.
    if (AdService* ads = app().find<AdService>()) ads->close();
  });
  SceneObject& closeText = s.create("Label", &close);
  UIRect::stretch(closeText);
  closeLabel_ = &label(closeText, 28, colors::white);

  // Left shown until the frame's end: parts made while hidden would wake a frame after they
  // appear and miss a press in it.
  screen_ = &screen;
  close_ = &close;
}

void AdOverlay::OnAfterFrame() {
  const AdService* ads = app().find<AdService>();
  // App::frame() runs serviceNetwork() before this, so the panel shows the time reached in this
  // very frame, and an ad that ended there is hidden without another frame on screen.
  const AdPlayback* playback = ads ? ads->playback() : nullptr;
  screen_->setActive(playback != nullptr);
  if (playback) show(*playback);
}

void AdOverlay::show(const AdPlayback& playback) {
  const bool rewarded = playback.format() == AdFormat::Rewarded;
  title_->text = playback.promotion().title;
  text_->text = playback.promotion().text;
  const std::string seconds = std::to_string(playback.countdown());
  // With 7.3 seconds left a rewarded ad reads "Reward in 8" and an interstitial just "8".
  countdown_->text = rewarded ? "Reward in " + seconds : seconds;
  progress_->setFillAmount(playback.progress());
  closeLabel_->text = rewarded ? "Close, no reward" : "Skip";
  // With the default timings the button is there from the start for a rewarded ad, but appears
  // after 3 of the 5 seconds for an interstitial.
  close_->setActive(playback.canClose());
}

}  // namespace party
