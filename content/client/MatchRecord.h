#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/match/Multiplayer.h"

namespace party::content {

// What one client saw of its matches, round by round, for the simulator's report and tests.
class MatchRecord : public Component {
 public:
  struct RoundResult {
    int level = 0;
    std::array<int, 4> scores{};  // PuntAttualiRound at the round's end
    std::array<int, 4> points{};  // PuntRound
  };
  struct MatchResult {
    std::vector<RoundResult> rounds;
    std::array<int, 4> totals{};
    std::array<std::string, 4> placements;
    std::string Posizione;
    int SoldiPartita = 0;
    int SoldiTotali = 0;
    int slot = 0;  // the local player's
    std::array<std::string, 4> names;  // as shown at the end, leavers marked
    bool owner = false;                // this client was the match owner at the end
    bool rejoined = false;             // came back to its seat mid-match: the rounds before are not here
  };

  // The same match as the other saw it: rounds (level, scores, points), totals and placements; a
  // client that came back mid-match holds only the last rounds.
  static bool sameOutcome(const MatchResult& a, const MatchResult& b);

  void OnAfterFrame() override;
  const std::vector<MatchResult>& finished() const { return finished_; }

 private:
  Multiplayer::Phase last_ = Multiplayer::Phase::Menu;
  MatchResult current_;
  std::vector<MatchResult> finished_;
};

}  // namespace party::content
