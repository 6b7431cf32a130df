#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace party {

// The ads on the results screen. This form shows none yet: the interstitial and the rewarded
// ads arrive with the online services; the match controller already finds it and resets its
// reward controls on the way back to the menu.
class Pubblicita : public Component {
 public:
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

  // Shows the interstitial after a match.
  void VisVideo();
  // Asks for new ads.
  void CaricaAds();
};

}  // namespace party
