#include "game/menus/AnimazioneUI.h"

#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/progress/Balance.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {
constexpr int kRimborsoOro = 50;
constexpr int kRimborsoGemme = 15;
}  // namespace

void AnimazioneUI::OnCreate() {
  Animatore = object().get<AnimationController>();
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
}

// Controls may be pressed before the first frame has run OnCreate.
void AnimazioneUI::set(const char* parameter, bool value) {
  if (!Animatore) Animatore = object().get<AnimationController>();
  if (Animatore) Animatore->setBool(parameter, value);
}

// The refund follows the latest purchase only: each purchase clears both flags first. It is
// saved at once, so quitting right after keeps it.
void AnimazioneUI::VerificaSkinGiàPresa() {
  Multiplayer::Shopping& shop = ManagerScript->interface().Shop;
  if (shop.SkinOroGiaPresa) {
    shop.SoldiTotali = addToBalance(shop.SoldiTotali, kRimborsoOro);
    shop.SoldiTotT->text = format0(shop.SoldiTotali);
  } else if (shop.SkinGemmeGiaPresa) {
    shop.GemmeTotali = addToBalance(shop.GemmeTotali, kRimborsoGemme);
    shop.GemmeTotT->text = format0(shop.GemmeTotali);
  } else {
    return;
  }
  ManagerScript->Salva();
}

}  // namespace party
