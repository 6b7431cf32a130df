#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace party::rooms {

// The keys the room server shares with the accounts server (raw bytes). Without them players stay
// unverified and no room earns a match ticket.
struct TicketKeys {
  std::string identity;  // checks the identity tokens players present
  std::string match;     // signs the match tickets
};

// The user an identity token proves, when signed with the key and unexpired.
std::optional<std::string> verifiedUser(const std::string& token, const TicketKeys& keys, std::int64_t nowSeconds);

// A match ticket for a room closed with these verified users: only four different ones (regardless
// of the case of ASCII letters) earn one.
std::optional<std::string> matchTicketFor(const std::string& room, const std::vector<std::string>& users,
                                          const TicketKeys& keys, std::int64_t nowSeconds);

// The signed result of a hosted match: the verified users by seat (all four, different) and the
// seats that came first (bit k - 1 for seat k).
std::optional<std::string> matchResultFor(const std::string& room, const std::vector<std::string>& usersBySeat,
                                          std::uint32_t firstSeats, const TicketKeys& keys, std::int64_t nowSeconds);

}  // namespace party::rooms
