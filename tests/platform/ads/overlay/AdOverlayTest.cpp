/*
 * Drives the ad overlay through a running app, frame by frame, and reads the outcome from the
 * scene: whether a part has a screen rectangle, what its text says, and how often the game button
 * underneath was pressed. The fixture registers the services, then builds the overlay and a game
 * canvas beside it. A test starts an ad with showAd, lets frames pass and clicks through a
 * recorded mouse. Time is counted at sixty frames a second, so the expected countdown texts follow
 * from the number of frames run.
 */
#include "platform/ads/overlay/AdOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/AdService.h"
#include "platform/input/Input.h"
#include "platform/input/RecordedInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The interface on the silent renderer, the ad service, the overlay, and a game button under it.
class AdOverlayTest : public test::AppFixture {
 protected:
  AdOverlayTest() {
    auto& input = app().add<Input>();
    auto& renderer = app().add<Renderer>();
    ui = &app().add<UiService>(renderer, input);
    ads = &app().add<AdService>(app());
    ads->initialize({});
    input.addSource(mouse);
    scene().create("EventSystem").add<EventSystem>();
    overlay = &scene().create("AdOverlay");
    overlay->add<AdOverlay>();

    // The game's canvas and its button fill the window, so a press that the overlay lets through
    // raises gamePresses wherever it lands.
    SceneObject& game = scene().create("Game");
    game.add<Canvas>();
    UIRect::stretch(game);
    SceneObject& play = scene().create("Play", &game);
    UIRect::stretch(play);
    play.add<UIImage>(colors::white);
    play.add<Button>([this] { ++gamePresses; });
  }

  std::string text(const char* part) { return overlay->findChild(part)->get<UIText>()->text; }
  // The result of findChild is dereferenced, so the path must name an existing part even while
  // that part is hidden.
  bool visible(const char* part) { return ui->screenRect(*overlay->findChild(part)).has_value(); }
  void showAd(AdFormat format) {
    std::shared_ptr<Ad> ad = format == AdFormat::Rewarded ? std::shared_ptr<Ad>(ads->createRewarded("r"))
                                                          : std::shared_ptr<Ad>(ads->createInterstitial("i"));
    ad->load();
    // Loading may take several frames, so the ad gets up to 120 of them, two seconds, before it is
    // shown.
    ASSERT_TRUE(framesUntil([&] { return ad->isLoaded(); }, 120));
    ad->show();
    frames(1);
  }
  void clickAt(const char* part) {
    // The optional is dereferenced unchecked, so the part must be visible; the tests assert that
    // before they click.
    const Rect r = *ui->screenRect(*overlay->findChild(part));
    mouse.press(r.center()).release(r.center());
    while (!mouse.finished()) frames(1);
  }
  // Rounds instead of cutting, so a product just below a whole number does not lose a frame: 9.5 s
  // gives 570 frames.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

  UiService* ui = nullptr;
  AdService* ads = nullptr;
  RecordedInput mouse;
  SceneObject* overlay = nullptr;
  int gamePresses = 0;
};

TEST_F(AdOverlayTest, ShowsNothingWithoutAnAd) {
  frames(2);
  EXPECT_FALSE(visible("Screen"));
  mouse.press({640, 360}).release({640, 360});
  while (!mouse.finished()) frames(1);
  EXPECT_EQ(gamePresses, 1) << "the game's own controls work while no ad plays";
}

TEST_F(AdOverlayTest, InterstitialCoversTheWindowAndOffersSkipAfterThreeSeconds) {
  showAd(AdFormat::Interstitial);
  ASSERT_TRUE(visible("Screen"));
  EXPECT_EQ(ui->screenRect(*overlay->findChild("Screen"))->size, glm::vec2(1280, 720));
  EXPECT_EQ(text("Screen/Title"), ads->playback()->promotion().title);
  EXPECT_EQ(text("Screen/Countdown"), "5");
  EXPECT_FALSE(visible("Screen/Close"));

  // This spot reaches the game button when no ad plays, so a count of zero shows that the overlay
  // took the press.
  mouse.press({640, 360}).release({640, 360});
  while (!mouse.finished()) frames(1);
  EXPECT_EQ(gamePresses, 0) << "presses stop at the ad";

  // These 180 frames come on top of the showing frame and those of the click, so slightly under 2
  // s of the five are left. The countdown still reads 2 because it rounds up.
  seconds(3);
  EXPECT_EQ(text("Screen/Countdown"), "2");
  ASSERT_TRUE(visible("Screen/Close"));
  EXPECT_EQ(text("Screen/Close/Label"), "Skip");
  clickAt("Screen/Close");
  EXPECT_EQ(ads->playback(), nullptr);
  EXPECT_FALSE(visible("Screen"));
}

TEST_F(AdOverlayTest, RewardedAdCountsDownToTheRewardAndEndsByItself) {
  showAd(AdFormat::Rewarded);
  EXPECT_EQ(text("Screen/Countdown"), "Reward in 10");
  // With the showing frame, 571 frames have run, about 9.52 of 10 s. The 0.48 s left round up to
  // 1, and the bar is about 0.95 full.
  seconds(9.5);
  EXPECT_EQ(text("Screen/Countdown"), "Reward in 1");
  EXPECT_NEAR(overlay->findChild("Screen/Progress")->get<UIImage>()->fillAmount(), 0.95f, 0.01f);
  seconds(0.6);
  EXPECT_FALSE(visible("Screen"));
}

TEST_F(AdOverlayTest, RewardedAdCanBeClosedTheMomentItAppears) {
  showAd(AdFormat::Rewarded);
  ASSERT_TRUE(visible("Screen/Close"));
  EXPECT_EQ(text("Screen/Close/Label"), "Close, no reward");
  clickAt("Screen/Close");
  EXPECT_EQ(ads->playback(), nullptr);
  EXPECT_FALSE(visible("Screen"));
}

}  // namespace
}  // namespace party
