#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"

namespace party {

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Marks the remaining rounds as used, so that no further level is drawn.
constexpr int kRoundsCancelled = 10;

}  // namespace

// The seat's avatar is gone and so is its player. The match-end screen clears the seats too, and
// an owner's clearing reaches the others a moment before their own: those players are still in
// the room. A bot's avatar goes only with the player who brought it, or in that player's clearing.
bool Multiplayer::seatLeft(int slot) const {
  if (avatarOf(slot) || seatHeld(slot)) return false;
  const NetClient* n = net();
  const bool bot = Bot[Slot(slot)];
  // A hosted room's bots are the host's: they stay until its match-end screen clears them.
  if (bot && n && n->roomHosted()) return false;
  const int number = bot ? static_cast<int>(botsBroughtBy_) : seatOf(slot);
  if (!n || number == 0) return true;
  for (const NetPlayer& p : n->players())
    if (static_cast<int>(p.number) == number) return false;
  return true;
}

// A slot whose player left the room: its name says so once, and on the owner it counts as fallen
// in every round from then on.
void Multiplayer::markDisconnected() {
  // Our own avatar goes only when the match-end screen clears the seats: nobody has left then.
  // A host has no avatar: it judges until its match-end screen clears the seats.
  if (hosting() ? PartitaFinita : NumGiocatore < 1 || NumGiocatore > 4 || !avatarOf(NumGiocatore)) return;
  int others = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    if (!seatLeft(slot)) {
      if (slot != NumGiocatore) ++others;
      continue;
    }
    bool& discon = Discon[Slot(slot)];
    if (!discon) {
      if (const Ref<UIText>& name = NomiPgT[static_cast<std::size_t>(slot - 1)]) {
        name->text = name->text.empty() ? "Disconnected" : name->text + " Disconnected";
        name->color = kRed;
      }
      discon = true;
    }
    slotLeaves(slot);
  }
  if (others == 0) state_.LvRound1 = state_.LvRound2 = state_.LvRound3 = kRoundsCancelled;
}

}  // namespace party
