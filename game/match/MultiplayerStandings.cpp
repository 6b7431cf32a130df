/*
 * Closes a round and then the match. After a round the ranking goes into the shared state before
 * RoundFinito runs; at the match's end the totals become places, texts, a report to the online
 * board and a coin prize, which is saved last.
 */
#include <algorithm>

#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/match/OwnerDecisions.h"
#include "game/match/Standings.h"
#include "game/progress/SistemaSalvataggio.h"
#include "game/services/ClassificaOnline.h"

namespace party {

namespace {
constexpr std::array<const char*, 4> kPlaces{"1°", "2°", "3°", "4°"};
// Besides being shown, these sentences are compared below to find the place, so they must stay
// distinct and in the order of kPlaces and kCoins.
constexpr std::array<const char*, 4> kSentences{"you finished first", "you finished second", "you finished third",
                                                "you finished fourth"};
constexpr std::array<int, 4> kCoins{50, 40, 30, 20};
}  // namespace

// The owner ranks and awards; the others take its points from the stream and end the round.
void Multiplayer::CalcoloPosizioneClassifica() {
  if (ranksHere()) state_ = owner::rankRound(state_);
  RoundFinito();
}

void Multiplayer::CalcoloPosizionePartitaFinita() {
  const std::array<int, 4> places = standing(state_.PuntTotali.values);
  for (std::size_t k = 0; k < 4; ++k)
    Round.PosPgPartitaTerminata[k]->text = kPlaces[static_cast<std::size_t>(places[k] - 1)];
  // NumGiocatore must be a slot by now; the check keeps the index below within the four labels.
  if (NumGiocatore >= 1 && NumGiocatore <= 4) {
    const std::string& mine = Round.PosPgPartitaTerminata[static_cast<std::size_t>(NumGiocatore - 1)]->text;
    for (std::size_t p = 0; p < 4; ++p)
      if (mine == kPlaces[p]) Round.Posizione->text = kSentences[p];
  }
  // Against bots nothing is reported; otherwise the winner claims, the others confirm.
  if (auto* board = object().get<ClassificaOnline>();
      board && std::none_of(Bot.begin(), Bot.end(), [](bool bot) { return bot; })) {
    if (Round.Posizione->text == kSentences[0]) {
      board->InviaAClassifica();
    } else {
      std::vector<std::string> first;
      // More than one slot can hold place 1; labels that are absent or empty are left out.
      for (std::size_t k = 0; k < 4; ++k)
        if (places[k] == 1 && NomiPgT[k] && !NomiPgT[k]->text.empty()) first.push_back(NomiPgT[k]->text);
      board->ConfermaPrimi(first);
    }
  }
  for (std::size_t p = 0; p < 4; ++p)
    if (Round.Posizione->text == kSentences[p]) Round.SoldiPartita = kCoins[p];
  // Taken before the prize is added: with 120 coins and a second place, this holds 120 while
  // SoldiTotali becomes 160.
  Round.SoldiTotAnim = static_cast<float>(Shop.SoldiTotali);
  Shop.SoldiTotali += Round.SoldiPartita;
  Round.SoldiRoundFinito->text = "+" + format0(Round.SoldiPartita);
  Round.GemmeTotRoundFinito->text = format0(Shop.GemmeTotali);
  // Comes after the prize so that the saved total includes it.
  SistemaSalvataggio::SalvaDati(*this);
}

}  // namespace party
