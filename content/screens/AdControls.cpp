/*
 * Puts the rewarded-ad buttons and notices on the final results and hands them to the ads
 * component on the match's own object. The buttons start the videos through that component. The
 * notices and the gem gain are made hidden, and nothing here shows them.
 */
#include "content/screens/AdControls.h"

#include "content/screens/UiBuild.h"
#include "game/services/Pubblicita.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

constexpr Color kAdButton{0.75f, 0.45f, 0.1f, 1};

// Starts inactive. The callers place these bars 44 apart (236, 280, 324), so at 40 high they leave
// a gap of 4 and can show together.
SceneObject& notice(SceneObject& parent, const char* name, float y, Color color, const std::string& message) {
  SceneObject& o = element(parent, name, {0.5f, 0.0f}, {0, y}, {820, 40});
  o.add<UIImage>(color).cornerRadius = 10.0f;
  SceneObject& caption = parent.scene().create("Testo", &o);
  UIRect::stretch(caption);
  caption.add<UIText>(message, 26.0f);
  o.setActive(false);
  return o;
}

}  // namespace

void buildAdControls(Multiplayer& m, SceneObject& p, SceneObject& coinsCard) {
  auto* ads = m.object().get<Pubblicita>();
  // Must come before the first use below. The button callbacks also keep this plain pointer, so
  // the component has to outlive the buttons.
  check(ads != nullptr, "the ads sit beside the match controller");
  ads->VideoID = "party-results-interstitial";
  ads->VideoPremioID = "party-results-rewarded";
  ads->TastoAdsOro = &button(p, "TastoAdsOro", {1.0f, 1.0f}, {-110, -155}, "Ad: coins x2", kAdButton,
                             [ads] { ads->VisVideoPremioOro(); }, {200, 64});
  ads->TastoAdsGemme = &button(p, "TastoAdsGemme", {1.0f, 1.0f}, {-110, -235}, "Ad: +5 gems", kAdButton,
                               [ads] { ads->VisVideoPremioGemme(); }, {200, 64});
  // Long captions, on one line in the narrow column beside the coins.
  for (Button* b : {ads->TastoAdsOro.get(), ads->TastoAdsGemme.get()}) captionSize(*b, 28.0f);
  ads->AdvVista = &notice(p, "AdvVista", 236, Color{0.15f, 0.55f, 0.25f, 0.95f}, "Thanks for watching: reward received");
  ads->AdvStop = &notice(p, "AdvStop", 280, Color{0.7f, 0.3f, 0.1f, 0.95f},
                         "The ad stopped before the end: no reward. Try again.");
  ads->AdvErrore = &notice(p, "AdvErrore", 324, Color{0.6f, 0.15f, 0.15f, 0.95f},
                           "No ad to show right now: try again in a moment");
  // Reads "+5" whatever the object's name says, in step with the gem button's caption.
  UIText& gems = text(coinsCard, "GemmePiu10", {0.5f, 0.0f}, {60, 240}, {60, 40}, "+5", 30.0f);
  gems.color = Color{0.45f, 0.9f, 1.0f, 1};
  gems.object().setActive(false);
  ads->GemmePiu10 = &gems.object();
}

}  // namespace party::content
