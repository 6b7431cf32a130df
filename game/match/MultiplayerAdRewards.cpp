#include <string>

#include "game/match/Multiplayer.h"
#include "game/progress/Balance.h"
#include "game/services/Pubblicita.h"

namespace party {

// A rewarded ad watched to its end pays the match's coins once more, or the gems; either way the
// game saves.
void Multiplayer::payAdRewards() {
  if (!AdsScript) return;
  for (const AdReward reward : AdsScript->takeRewards()) {
    if (reward == AdReward::Coins) {
      Round.SoldiTotAnim = static_cast<float>(Shop.SoldiTotali);
      Shop.SoldiTotali = addToBalance(Shop.SoldiTotali, Round.SoldiPartita);
      if (Round.SoldiRoundFinito)
        Round.SoldiRoundFinito->text = "+" + std::to_string(2 * static_cast<long long>(Round.SoldiPartita));
      AdsOroVista = true;
    } else if (reward == AdReward::Gems) {
      Round.GemmeTotAnim = static_cast<float>(Shop.GemmeTotali);
      Shop.GemmeTotali = addToBalance(Shop.GemmeTotali, Pubblicita::kGemmePremio);
      AdsGemmeVista = true;
    }
    Salva();
  }
}

}  // namespace party
