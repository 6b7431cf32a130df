/*
 * Sells a random skin for coins or gems. VerificaShop readies the screen, and the two purchase
 * methods pass their balance, price, flag and notice to one shared CompraSkin. That takes the
 * price, draws a rarity tier, then a skin within the tier, marks it owned or flags it as a
 * duplicate, and saves. The flag left set tells AnimazioneUI which currency to refund.
 */
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/progress/Balance.h"
#include "game/progress/Rarity.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SceneLists.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/app/App.h"

namespace party {
namespace {

constexpr int kPrezzoOro = 100;
constexpr int kPrezzoGemme = 30;
const Vec3 kPosizioneVetrina{-100.0f, -1.0f, 2.5f};

void setActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}

}  // namespace

// CompraSkin only switches a figure and an effect on; those of the previous purchase go off here.
void Multiplayer::VerificaShop() {
  if (Shop.SoldiTotali >= kPrezzoOro) Shop.BottoneCompraOro->interactable = true;
  if (Shop.GemmeTotali >= kPrezzoGemme) Shop.BottoneCompraGemme->interactable = true;
  deactivateAll(Shop.Skin);
  deactivateAll(Shop.FxForziere);
  Shop.NomeSkinSbloccata->text.clear();
  Shop.SoldiTotT->text = format0(Shop.SoldiTotali);
  Shop.GemmeTotT->text = format0(Shop.GemmeTotali);
}

void Multiplayer::CompraSkinOro() {
  CompraSkin(Shop.SoldiTotali, Shop.SoldiTotT, kPrezzoOro, Shop.SkinOroGiaPresa, Shop.AvvisoOro);
}

void Multiplayer::CompraSkinGemme() {
  CompraSkin(Shop.GemmeTotali, Shop.GemmeTotT, kPrezzoGemme, Shop.SkinGemmeGiaPresa, Shop.AvvisoGemme);
}

// An owned skin is not redrawn: the purchase stands, and the notice offers the refund.
void Multiplayer::CompraSkin(int& saldo, const Ref<UIText>& testoSaldo, int prezzo, bool& giaPresa,
                             const Ref<SceneObject>& avviso) {
  check(Shop.SkinSbloccate.size() == kShopSkins, "the shop needs one unlocked flag per shop skin");
  saldo = addToBalance(saldo, -prezzo);
  testoSaldo->text = format0(saldo);
  if (Shop.PgSkin) Shop.PgSkin->transform().setPosition(kPosizioneVetrina);
  // Both notices and flags are reset before the draw, since avviso and giaPresa refer to one of
  // each; clearing them later would lose the duplicate just found.
  setActive(Shop.AvvisoOro, false);
  setActive(Shop.AvvisoGemme, false);
  Shop.SkinOroGiaPresa = false;
  Shop.SkinGemmeGiaPresa = false;

  const int tier = tierOfRoll(app().random().range(0, 99));
  setActiveAt(Shop.FxForziere, tier, true);
  const RarityTier& t = kRarityTiers[static_cast<std::size_t>(tier)];
  Shop.SkinSbloccata = app().random().range(t.firstShopSkin, t.lastShopSkin);
  setActiveAt(Shop.Skin, Shop.SkinSbloccata, true);
  const auto indice = static_cast<std::size_t>(Shop.SkinSbloccata);
  Shop.NomeSkinSbloccata->text = indice < Shop.NomiSkin.size() ? Shop.NomiSkin[indice] : std::string();

  if (Shop.SkinSbloccate[indice]) {
    giaPresa = true;
    setActive(avviso, true);
  } else {
    Shop.SkinSbloccate[indice] = true;
  }
  // Comes last so that the saved state holds both the payment and the new skin.
  SistemaSalvataggio::SalvaDati(*this);
}

}  // namespace party
