/*
 * Shows ads and queues the rewards they earn. CaricaAds requests one interstitial and one rewarded
 * ad ahead of need, and each attempt to show either asks for a fresh pair. showRewarded notes
 * whether coins or gems were chosen, the ad's reward event turns that into an AdReward, and
 * takeRewards hands the queue to the caller, so no balance changes here.
 */
#include "game/services/Pubblicita.h"

#include <utility>

#include "platform/ads/AdService.h"
#include "platform/app/App.h"

namespace party {
namespace {

void setActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}

}  // namespace

void Pubblicita::OnCreate() {
  if (AdService* ads = app().find<AdService>()) ads->initialize({});
  CaricaAds();
}

// Both ads are replaced every time; the old rewarded ad keeps its handlers, so one still on
// screen reports its end as before.
void Pubblicita::CaricaAds() {
  AdService* ads = app().find<AdService>();
  if (!ads) return;
  Video = ads->createInterstitial(VideoID);
  Video->load();
  VideoPremio = ads->createRewarded(VideoPremioID);
  VideoPremio->load();
  // Events wait in the ad service and may outlive this component.
  const Ref<Pubblicita> self = this;
  VideoPremio->onLoaded = [self] {
    if (self) self->AdCaricato();
  };
  VideoPremio->onFailedToLoad = [self](const AdError& e) {
    if (self) self->AdNonCaricato(e);
  };
  VideoPremio->onOpening = [self] {
    if (self) self->AdAperta();
  };
  VideoPremio->onFailedToShow = [self](const AdError& e) {
    if (self) self->AdNonVista(e);
  };
  VideoPremio->onRewardEarned = [self] {
    if (self) self->AdVista();
  };
  VideoPremio->onClosed = [self] {
    if (self) self->AdChiusa();
  };
}

void Pubblicita::VisVideo() {
  // An ad not loaded yet is passed over, not waited for; the reload follows either way.
  if (Video && Video->isLoaded()) Video->show();
  CaricaAds();
}

void Pubblicita::VisVideoPremioOro() { showRewarded(true); }

void Pubblicita::VisVideoPremioGemme() { showRewarded(false); }

void Pubblicita::showRewarded(bool forCoins) {
  if (VideoPremio && VideoPremio->isLoaded()) {
    VideoPremio->show();
    // AdVista reads these two to choose the reward. They are set as opposites, and a press that
    // finds no loaded ad leaves them as they were.
    Oro = forCoins;
    Gemme = !forCoins;
  }
  CaricaAds();
}

void Pubblicita::AdCaricato() { log("ad pronto"); }

void Pubblicita::AdNonCaricato(const AdError&) {
  log("ad errore");
  // showReward hides this again once a reward is earned.
  setActive(AdvErrore, true);
}

void Pubblicita::AdAperta() { log("ad aperta"); }

void Pubblicita::AdNonVista(const AdError&) {
  log("ad interrotta");
  setActive(AdvStop, true);
  CaricaAds();
}

void Pubblicita::AdVista() {
  log("ad completata");
  if (TastoAdsOro) TastoAdsOro->interactable = false;
  if (TastoAdsGemme) TastoAdsGemme->interactable = false;
  // With neither flag set None is queued, so the caller still learns that an ad was watched.
  if (Oro)
    rewardCoins();
  else if (Gemme)
    rewardGems();
  else
    rewards_.push_back(AdReward::None);
}

// Closing pays nothing; the reward comes from AdVista alone.
void Pubblicita::AdChiusa() { log("ad chiuso completata"); }

void Pubblicita::rewardCoins() {
  showReward();
  rewards_.push_back(AdReward::Coins);
}

void Pubblicita::rewardGems() {
  setActive(GemmePiu10, true);
  showReward();
  rewards_.push_back(AdReward::Gems);
}

void Pubblicita::showReward() {
  setActive(AdvVista, true);
  setActive(AdvErrore, false);
  setActive(AdvStop, false);
}

std::vector<AdReward> Pubblicita::takeRewards() {
  // The exchange leaves an empty queue behind, so each reward is handed out once.
  return std::exchange(rewards_, {});
}

void Pubblicita::log(const char* line) { app().log().write(line); }

}  // namespace party
