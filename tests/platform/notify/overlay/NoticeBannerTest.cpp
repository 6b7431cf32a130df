/*
 * Drives the in-game banner through a pause and two dismissals. Notices scheduled on the Notifier
 * collect in its list while the app is paused, and the banner takes them up one by one after the
 * return. The test reads the banner's child objects by path and dismisses it with recorded mouse
 * input, so a press goes the same way as a player's click.
 */
#include "platform/notify/overlay/NoticeBanner.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/RecordedInput.h"
#include "platform/notify/Notifier.h"
#include "platform/notify/SilentNotificationBus.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// A headless App: every notification falls back to the banner.
class NoticeBannerTest : public test::AppFixture {
 protected:
  NoticeBannerTest() {
    auto& input = app().add<Input>();
    auto& renderer = app().add<Renderer>();
    ui = &app().add<UiService>(renderer, input);
    input.addSource(mouse);
    auto& utc = app().add<UtcClock>();
    notifier = &app().add<Notifier>(app(), utc, std::make_unique<SilentNotificationBus>(app()));
    scene().create("EventSystem").add<EventSystem>();
    banner = &scene().create("Notices");
    banner->add<NoticeBanner>();
  }

  bool visible() { return ui->screenRect(*banner->findChild("Banner")).has_value(); }
  std::string title() { return banner->findChild("Banner/Title")->get<UIText>()->text; }
  // The banner must be on screen, since the rectangle is dereferenced unchecked. Frames run until
  // the recorded press and release are used up, so the caller can check the result at once.
  void pressOk() {
    const Rect r = *ui->screenRect(*banner->findChild("Banner/Ok"));
    mouse.press(r.center()).release(r.center());
    while (!mouse.finished()) frames(1);
  }

  UiService* ui = nullptr;
  Notifier* notifier = nullptr;
  RecordedInput mouse;
  SceneObject* banner = nullptr;
};

TEST_F(NoticeBannerTest, ShowsWaitingNoticesOnReturnOneAtATime) {
  frames(1);
  EXPECT_FALSE(visible());
  app().setPaused(true);
  notifier->schedule(0.0f, {"Come back", "Your friends are waiting", "party", "mail-unread", colors::blue});
  notifier->schedule(0.0f, {"Still here?", "A match is starting", "party", "mail-unread", colors::red});
  frames(3);
  ASSERT_EQ(notifier->notices().size(), 2u);
  EXPECT_FALSE(visible()) << "nobody sees the game in the background";

  app().setPaused(false);
  frames(1);
  ASSERT_TRUE(visible());
  EXPECT_EQ(title(), "Come back");
  EXPECT_EQ(banner->findChild("Banner/Text")->get<UIText>()->text, "Your friends are waiting");
  EXPECT_EQ(banner->findChild("Banner/Icon")->get<UIImage>()->color, colors::blue);

  // Dismissing the first notice brings up the second with no frames beyond those the click takes.
  pressOk();
  ASSERT_TRUE(visible());
  EXPECT_EQ(title(), "Still here?");
  pressOk();
  // With the last notice dismissed, the banner hides and the Notifier's list is empty too.
  EXPECT_FALSE(visible());
  EXPECT_TRUE(notifier->notices().empty());
}

}  // namespace
}  // namespace party
