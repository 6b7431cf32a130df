#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "platform/app/App.h"

namespace party {

void Multiplayer::AssegnazioneNuovaBomba() {
  std::vector<int> in;
  const std::array<bool, 4> out = state_.Caduto.values;
  for (int slot = 1; slot <= 4; ++slot)
    if (!out[static_cast<std::size_t>(slot - 1)]) in.push_back(slot);
  // Four still in: the round's start places the first holder; one: the round logic ends it.
  const int k = static_cast<int>(in.size());
  if (k < 2 || k > 3 || !Livello4.BombaScript) return;
  const int r = app().random().range(0, k - 1);
  Livello4.BombaScript->BombaPg[static_cast<std::size_t>(in[static_cast<std::size_t>(r)] - 1)] = true;
}

}  // namespace party
