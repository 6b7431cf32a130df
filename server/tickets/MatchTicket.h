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

}  // namespace party::tickets
