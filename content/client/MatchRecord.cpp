/*
 * Follows the match's phase after each frame and gathers its rounds and final standing into a list
 * of finished matches. The work hangs on phase changes, so the last phase seen is kept between
 * frames. A separate comparison tells whether two clients saw the same match.
 */
#include "content/client/MatchRecord.h"

#include <algorithm>

namespace party::content {

using Phase = Multiplayer::Phase;

bool MatchRecord::sameOutcome(const MatchResult& a, const MatchResult& b) {
  const auto sameRound = [](const RoundResult& x, const RoundResult& y) {
    return x.level == y.level && x.scores == y.scores && x.points == y.points;
  };
  const auto tail = [](const MatchResult& x, std::size_t n) { return x.rounds.end() - static_cast<std::ptrdiff_t>(n); };
  const std::size_t n = std::min(a.rounds.size(), b.rounds.size());
  // Different round counts are accepted only if the shorter record is marked rejoined: three
  // rounds against a rejoined client's one compares just the third, while totals and placements
  // must still match in full.
  const bool partial = (a.rejoined && a.rounds.size() == n) || (b.rejoined && b.rounds.size() == n);
  if (!partial && a.rounds.size() != b.rounds.size()) return false;
  return std::equal(tail(a, n), a.rounds.end(), tail(b, n), b.rounds.end(), sameRound) && a.totals == b.totals &&
         a.placements == b.placements;
}

// Reads the controller at its phase changes: the scores as a round ends, its points once the
// results are shown (a non-owner has the owner's by then), the outcome as the match ends.
void MatchRecord::OnAfterFrame() {
  const auto* m = object().get<Multiplayer>();
  if (!m) return;
  const Phase now = m->phase();
  if (now == last_) return;
  // A match normally leaves the menu through Search; any other first phase means this client
  // entered one already under way.
  if (last_ == Phase::Menu && now != Phase::Search) current_.rejoined = true;
  if (last_ == Phase::Play && now == Phase::Results)
    current_.rounds.push_back({m->state().LivelloSel, m->state().PuntAttualiRound.values, m->state().PuntRound.values});
  // Replaces the points stored as the round ended, which may not have been final yet.
  if (last_ == Phase::Results && !current_.rounds.empty()) current_.rounds.back().points = m->state().PuntRound.values;
  if (last_ == Phase::MatchEnd) {
    current_.totals = m->state().PuntTotali.values;
    for (std::size_t k = 0; k < 4; ++k) current_.placements[k] = m->interface().Round.PosPgPartitaTerminata[k]->text;
    current_.Posizione = m->interface().Round.Posizione->text;
    current_.SoldiPartita = m->interface().Round.SoldiPartita;
    current_.SoldiTotali = m->interface().Shop.SoldiTotali;
    current_.slot = m->seats().NumGiocatore;
    for (std::size_t k = 0; k < 4; ++k)
      current_.names[k] = m->interface().NomiPgT[k] ? m->interface().NomiPgT[k]->text : "";
    current_.owner = m->matchOwner();
    finished_.push_back(std::move(current_));
    // The moved-from record is reset, so the next match starts with no rounds and rejoined off.
    current_ = {};
  }
  last_ = now;
}

}  // namespace party::content
