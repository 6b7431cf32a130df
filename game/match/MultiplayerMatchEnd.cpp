#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/services/Pubblicita.h"
#include "platform/app/App.h"

namespace party {

namespace {
constexpr float kBalancePerFrame = 0.6f;
constexpr float kMatchEndSeconds = 4.0f;
}  // namespace

// The placements stand while the coin balance counts up to its new total; then the avatars are
// gone, the interstitial shows and the results screen stays until the return control.
void Multiplayer::matchEndBranch() {
  if (state_.TempoLivello <= kMatchEndSeconds) return;
  for (int slot = 1; slot <= 4; ++slot)
    if (avatarOf(slot)) scene().remove(*carrierOf(slot));
  if (Round.SoldiTotAnim < static_cast<float>(Shop.SoldiTotali)) {
    Round.SoldiTotAnim += kBalancePerFrame;
  } else {
    PartitaFinita = false;
    Round.SoldiTotAnim = static_cast<float>(Shop.SoldiTotali);
    Round.SoldiTotRoundFinito->text = format0(Round.SoldiTotAnim);
    SistemaEventi.spawn(object().transform().position(), object().transform().rotation());
    AdsScript->VisVideo();
    return;
  }
  Round.SoldiTotRoundFinito->text = format0(Round.SoldiTotAnim);
}

// The rewarded ads' count-ups on the results screen, coins before gems.
void Multiplayer::rewardCountUps() {
  if (AdsOroVista) {
    if (Round.SoldiTotAnim < static_cast<float>(Shop.SoldiTotali)) {
      Round.SoldiTotAnim += kBalancePerFrame;
    } else {
      AdsOroVista = false;
      Round.SoldiTotAnim = static_cast<float>(Shop.SoldiTotali);
    }
    Round.SoldiTotRoundFinito->text = format0(Round.SoldiTotAnim);
  } else if (AdsGemmeVista) {
    if (Round.GemmeTotAnim < static_cast<float>(Shop.GemmeTotali)) {
      Round.GemmeTotAnim += kBalancePerFrame;
    } else {
      AdsGemmeVista = false;
      Round.GemmeTotAnim = static_cast<float>(Shop.GemmeTotali);
    }
    Round.GemmeTotRoundFinito->text = format0(Round.GemmeTotAnim);
  }
}

}  // namespace party
