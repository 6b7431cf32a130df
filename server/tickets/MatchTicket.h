#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace party::tickets {

// What the room server signs when it closes a room of four people: the accounts server then
// accepts one win per player named here, once per match.
struct MatchTicket {
  std::string match;                 // unique per match
  std::string room;                  // the room's name, for the record
  std::vector<std::string> players;  // the four nicknames
  std::int64_t expires = 0;          // Unix seconds
};

std::string mintMatchTicket(const MatchTicket& ticket, std::string_view key);
// The ticket when signed with key, unexpired, and naming exactly four different players.
std::optional<MatchTicket> verifyMatchTicket(std::string_view token, std::string_view key, std::int64_t nowSeconds);

// What a hosting room server signs at the end of a match its host ran: who played and who came
// first, as the host judged it. The accounts server credits the first places from it, once.
struct MatchResult {
  std::string match;
  std::string room;
  std::vector<std::string> players;  // the four verified users
  std::vector<std::string> first;    // one of them, or more on a tie
  std::int64_t expires = 0;
};

std::string mintMatchResult(const MatchResult& result, std::string_view key);
// The result when signed with key, unexpired, with four different players and first among them.
std::optional<MatchResult> verifyMatchResult(std::string_view token, std::string_view key, std::int64_t nowSeconds);

}  // namespace party::tickets
