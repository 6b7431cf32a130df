/*
 * Drives the ad service frame by frame on virtual time, 60 frames to the second, and checks the
 * life of an ad: load, show, reward or early close, and the errors for requests out of order. A
 * Recorder turns an ad's callbacks into a list of words, so a test can compare both which events
 * came and their order. Events arrive in a later frame and not inside the call that causes them,
 * which is why many tests step a frame before looking.
 */
#include "platform/ads/AdService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every event an ad raises, in order, with the error codes of failures.
struct Recorder {
  std::vector<std::string> events;

  // The handlers capture this recorder, so it must live as long as the ad can still raise events.
  // Listening replaces handlers set earlier.
  void listen(Ad& ad) {
    ad.onLoaded = [this] { events.push_back("loaded"); };
    ad.onFailedToLoad = [this](const AdError& e) { events.push_back("failed to load " + name(e.code)); };
    ad.onOpening = [this] { events.push_back("opening"); };
    ad.onFailedToShow = [this](const AdError& e) { events.push_back("failed to show " + name(e.code)); };
    ad.onClosed = [this] { events.push_back("closed"); };
  }
  void listen(RewardedAd& ad) {
    // The cast selects the overload for the base class; without it this function would call itself
    // without end.
    listen(static_cast<Ad&>(ad));
    ad.onRewardEarned = [this] { events.push_back("reward"); };
  }
  static std::string name(AdErrorCode code) {
    // With no default label, compilers can warn when an error code is added without a case here.
    switch (code) {
      case AdErrorCode::NotInitialized:
        return "not initialised";
      case AdErrorCode::InvalidUnit:
        return "invalid unit";
      case AdErrorCode::NoFill:
        return "no fill";
      case AdErrorCode::NotLoaded:
        return "not loaded";
      case AdErrorCode::AlreadyShown:
        return "already shown";
      case AdErrorCode::AnotherAdShowing:
        return "another ad showing";
    }
    return "?";
  }
};

class AdServiceTest : public test::AppFixture {
 protected:
  // Adds the service already initialised. Tests about the time before initialisation add it to the
  // app themselves.
  AdService& ads(AdSettings settings = {}) {
    AdService& s = app().add<AdService>(app(), std::move(settings));
    s.initialize({});
    return s;
  }
  // Seconds of virtual time, as frames.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }
  // The ad is loaded before the caller can attach a recorder, so "loaded" is missing from lists
  // made with it. 120 frames are two seconds, about twice what a load takes.
  std::shared_ptr<RewardedAd> loadedRewarded(AdService& s) {
    auto ad = s.createRewarded("rewarded-unit");
    ad->load();
    EXPECT_TRUE(framesUntil([&] { return ad->isLoaded(); }, 120));
    return ad;
  }
};

TEST_F(AdServiceTest, LoadTakesAboutASecondAndReportsLater) {
  AdService& s = ads();
  auto ad = s.createRewarded("rewarded-unit");
  Recorder r;
  ad->load();
  r.listen(*ad);  // set after load(): the result is still to come
  // 0.9 seconds are 54 frames, short of the one-second load; the 12 frames further down bring it
  // to 66, or 1.1 seconds.
  seconds(0.9);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_THAT(r.events, IsEmpty());
  seconds(0.2);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_THAT(r.events, ElementsAre("loaded"));
}

TEST_F(AdServiceTest, WatchedRewardedAdEarnsTheRewardAtTheEnd) {
  AdService& s = ads();
  auto ad = loadedRewarded(s);
  Recorder r;
  r.listen(*ad);
  ad->show();
  EXPECT_THAT(r.events, IsEmpty()) << "no event from inside show()";
  ASSERT_NE(s.playback(), nullptr);
  EXPECT_EQ(s.playback()->format(), AdFormat::Rewarded);
  EXPECT_EQ(s.playback()->countdown(), 10);
  EXPECT_FALSE(ad->isLoaded()) << "a shown ad is used up";
  frames(1);
  EXPECT_THAT(r.events, ElementsAre("opening"));
  // With the frame before, 589 frames or about 9.82 seconds have played. The countdown rounds the
  // remaining 0.18 up to 1, and the next 18 frames carry it past ten seconds.
  seconds(9.8);
  EXPECT_THAT(r.events, ElementsAre("opening"));
  EXPECT_EQ(s.playback()->countdown(), 1);
  seconds(0.3);
  EXPECT_THAT(r.events, ElementsAre("opening", "reward", "closed"));
  EXPECT_EQ(s.playback(), nullptr);
}

TEST_F(AdServiceTest, RewardedAdClosedEarlyEarnsNothing) {
  AdService& s = ads();
  auto ad = loadedRewarded(s);
  Recorder r;
  r.listen(*ad);
  ad->show();
  seconds(4);
  ASSERT_TRUE(s.playback()->canClose());
  s.close();
  EXPECT_EQ(s.playback(), nullptr);
  // Runs past the moment the reward would have come, to show that closing cancelled it for good.
  seconds(10);
  EXPECT_THAT(r.events, ElementsAre("opening", "closed"));
}

TEST_F(AdServiceTest, InterstitialIsSkippableOnlyAfterThreeSeconds) {
  AdService& s = ads();
  auto ad = s.createInterstitial("interstitial-unit");
  Recorder r;
  r.listen(*ad);
  ad->load();
  ASSERT_TRUE(framesUntil([&] { return ad->isLoaded(); }, 120));
  ad->show();
  // 174 frames, just under the three-second limit; the 12 frames after the refused close make it
  // 3.1 seconds.
  seconds(2.9);
  EXPECT_FALSE(s.playback()->canClose());
  s.close();
  ASSERT_NE(s.playback(), nullptr) << "skip is refused before three seconds";
  seconds(0.2);
  EXPECT_TRUE(s.playback()->canClose());
  s.close();
  frames(1);
  EXPECT_THAT(r.events, ElementsAre("loaded", "opening", "closed"));
}

TEST_F(AdServiceTest, UnskippedInterstitialEndsByItselfAfterFiveSeconds) {
  AdService& s = ads();
  auto ad = s.createInterstitial("interstitial-unit");
  ad->load();
  ASSERT_TRUE(framesUntil([&] { return ad->isLoaded(); }, 120));
  ad->show();
  seconds(4.9);
  EXPECT_NE(s.playback(), nullptr);
  seconds(0.2);
  EXPECT_EQ(s.playback(), nullptr);
}

TEST_F(AdServiceTest, FailedAdReportsNoFillAndCannotBeShown) {
  AdSettings settings;
  // A fill rate of zero makes each load end without an ad.
  settings.fillRate = 0.0f;
  AdService& s = ads(settings);
  auto ad = s.createRewarded("rewarded-unit");
  Recorder r;
  r.listen(*ad);
  ad->load();
  seconds(2);
  EXPECT_FALSE(ad->isLoaded());
  ad->show();
  frames(1);
  EXPECT_EQ(s.playback(), nullptr);
  EXPECT_THAT(r.events, ElementsAre("failed to load no fill", "failed to show not loaded"));
}

TEST_F(AdServiceTest, RefusedRequestsSayWhy) {
  // Added without the fixture's ads(), which would initialise it and leave no room for the
  // premature load.
  AdService& s = app().add<AdService>(app());
  Recorder early, unnamed, shownTwice, second;
  auto beforeInit = s.createRewarded("rewarded-unit");
  early.listen(*beforeInit);
  beforeInit->load();
  s.initialize({});
  auto noUnit = s.createInterstitial("");
  unnamed.listen(*noUnit);
  noUnit->load();

  // Both ads are loaded before either is shown, so the refusal of the second can only come from
  // the first being on screen.
  auto first = loadedRewarded(s);
  auto other = loadedRewarded(s);
  shownTwice.listen(*first);
  second.listen(*other);
  first->show();
  first->show();
  other->show();
  // Eleven seconds cover the whole ten-second ad. The load that follows is refused because a used
  // ad cannot be loaded again.
  seconds(11);
  first->load();
  frames(1);

  EXPECT_THAT(early.events, ElementsAre("failed to load not initialised"));
  EXPECT_THAT(unnamed.events, ElementsAre("failed to load invalid unit"));
  EXPECT_THAT(shownTwice.events, ElementsAre("opening", "failed to show already shown", "reward", "closed",
                                             "failed to load already shown"));
  EXPECT_THAT(second.events, ElementsAre("failed to show another ad showing"));
  EXPECT_TRUE(other->isLoaded()) << "a refused show leaves the ad ready for later";
}

TEST_F(AdServiceTest, ReplacedAdStillOnScreenKeepsReporting) {
  AdService& s = ads();
  Recorder r;
  auto ad = loadedRewarded(s);
  r.listen(*ad);
  ad->show();
  // The assignment drops the test's only pointer to the ad on screen, so the service must keep
  // that ad alive until its events are out. The recorder listens to the old ad alone, hence no
  // "loaded" for the new one.
  ad = s.createRewarded("rewarded-unit");  // the game reloads right after showing
  ad->load();
  seconds(11);
  EXPECT_THAT(r.events, ElementsAre("opening", "reward", "closed"));
  EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdServiceTest, HandlersMayLoadAndShowAgain) {
  AdService& s = ads();
  Recorder r;
  std::shared_ptr<RewardedAd> next;
  auto ad = s.createRewarded("rewarded-unit");
  // The handler creates and loads another ad while the service is still delivering events, so that
  // delivery must cope with new work arriving in the middle of it.
  ad->onFailedToShow = [&](const AdError&) {
    next = s.createRewarded("rewarded-unit");
    r.listen(*next);
    next->load();
  };
  // Showing an ad that was never loaded is the quickest way to raise the failure.
  ad->show();
  frames(1);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(framesUntil([&] { return next->isLoaded(); }, 120));
  EXPECT_THAT(r.events, ElementsAre("loaded"));
}

TEST_F(AdServiceTest, CountdownHoldsWhileTheAppIsInTheBackground) {
  AdService& s = ads();
  auto ad = loadedRewarded(s);
  ad->show();
  seconds(2);
  app().setPaused(true);
  // Two seconds played before the pause leave 8 of 10. Had the 20 seconds in the background
  // counted, the ad would be over by now.
  seconds(20);
  ASSERT_NE(s.playback(), nullptr);
  EXPECT_EQ(s.playback()->countdown(), 8);
  app().setPaused(false);
  seconds(8.1);
  EXPECT_EQ(s.playback(), nullptr);
}

TEST_F(AdServiceTest, InitializeCompletesInALaterFrame) {
  AdService& s = app().add<AdService>(app());
  int done = 0;
  s.initialize([&] { ++done; });
  EXPECT_EQ(done, 0);
  frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(AdServiceTest, PromotionsTakeTurns) {
  AdSettings settings;
  settings.promotions = {{"A", "first"}, {"B", "second"}};
  AdService& s = ads(settings);
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    auto ad = loadedRewarded(s);
    ad->show();
    // The title is read before close(), since playback() is null afterwards. No frame runs in
    // between: a rewarded ad can be closed at once. With two promotions the third ad starts over
    // at "A".
    titles.push_back(s.playback()->promotion().title);
    s.close();
  }
  EXPECT_THAT(titles, ElementsAre("A", "B", "A"));
}

// The fill draw goes through the App's seeded random source, so a run repeats.
std::vector<bool> fills(std::uint64_t seed, float fillRate) {
  // Each call builds its own App and folder, so two runs share nothing but the seed and the rate.
  // The folder is declared first and therefore outlives the App.
  test::TempDir dir;
  App app(test::testOptions(dir.path(), seed));
  AdSettings settings;
  settings.fillRate = fillRate;
  AdService& s = app.add<AdService>(app, settings);
  s.initialize({});
  std::vector<bool> outcomes;
  for (int i = 0; i < 40; ++i) {
    auto ad = s.createInterstitial("unit");
    // The loop waits for this ad's result before making the next, so the draws happen one at a
    // time and outcomes keeps their order. The handlers refer to locals, which is another reason
    // to wait.
    bool ended = false;
    ad->onLoaded = [&] {
      ended = true;
      outcomes.push_back(true);
    };
    ad->onFailedToLoad = [&](const AdError&) {
      ended = true;
      outcomes.push_back(false);
    };
    ad->load();
    while (!ended) app.frame();
  }
  return outcomes;
}

TEST(AdFillRate, DrawsRepeatWithTheSeedAndFollowTheRate) {
  const auto a = fills(7, 0.5f);
  EXPECT_EQ(a, fills(7, 0.5f));
  const auto filled = std::count(a.begin(), a.end(), true);
  // 40 draws at a rate of one half average 20; the bounds accept 9 to 31. With a fixed seed the
  // count is the same on each run, so the check does not fail by chance.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
}

}  // namespace
}  // namespace party
