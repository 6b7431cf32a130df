#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"

namespace party {

// What a rewarded ad watched to its end earned (nothing when no reward was chosen). The match
// controller, which keeps the balances, takes these in its frame, pays them and saves.
enum class AdReward { None, Coins, Gems };

// The ads of the results screen: the interstitial once the match-end count-up is over, and the
// rewarded ad the player may watch for the match's coins once more or for 5 gems, one reward per
// match. Ads are loaded anew after every show attempt.
class Pubblicita : public Component {
 public:
  static constexpr int kGemmePremio = 5;

  std::shared_ptr<InterstitialAd> Video;
  std::shared_ptr<RewardedAd> VideoPremio;
  Ref<SceneObject> AdvStop;
  Ref<SceneObject> AdvErrore;
  Ref<SceneObject> AdvVista;
  Ref<SceneObject> GemmePiu10;
  Ref<Button> TastoAdsOro;
  Ref<Button> TastoAdsGemme;
  std::string VideoID;
  std::string VideoPremioID;
  bool Oro = false;
  bool Gemme = false;

  void OnCreate() override;

  void CaricaAds();
  void VisVideo();
  void VisVideoPremioOro();
  void VisVideoPremioGemme();

  // The rewarded ad's events.
  void AdCaricato();
  void AdNonCaricato(const AdError& error);
  void AdAperta();
  void AdNonVista(const AdError& error);
  void AdVista();
  void AdChiusa();

  // The rewards earned since the last call, oldest first.
  std::vector<AdReward> takeRewards();

 private:
  // Shows the rewarded ad if it is loaded; the flag says which reward it is for.
  void showRewarded(bool forCoins);
  void rewardCoins();
  void rewardGems();
  void log(const char* line);
  void showReward();
  std::vector<AdReward> rewards_;
};

}  // namespace party
