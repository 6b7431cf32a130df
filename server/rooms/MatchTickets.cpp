/*
 * Reads the user out of a signed identity token, and mints signed tickets and results for matches
 * between four verified users. Both minting functions need the match key and the approval of
 * fourVerified, then sign a fresh random match id together with the room, the users and an expiry.
 * Failure of any check shows as an empty optional, with no reason given.
 */
#include "server/rooms/MatchTickets.h"

#include <algorithm>
#include <cctype>

#include "server/tickets/Crypto.h"
#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"

namespace party::rooms {

namespace {
constexpr std::size_t kPlayers = 4;
constexpr std::int64_t kTicketSeconds = 3600;  // time to report the match
constexpr std::size_t kMatchIdBytes = 16;

std::string folded(std::string name) {
  // Taken as unsigned char because tolower is undefined for negative values, which bytes above 127
  // can be as plain char.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}
}  // namespace

std::optional<std::string> verifiedUser(const std::string& token, const TicketKeys& keys, std::int64_t nowSeconds) {
  if (keys.identity.empty()) return std::nullopt;
  const auto claims = tickets::verifyToken(token, keys.identity, "identity", nowSeconds);
  if (!claims) return std::nullopt;
  const auto user = claims->find("user");
  // The type is tested first, so get is reached just for a string.
  if (user == claims->end() || !user->is_string() || user->get<std::string>().empty()) return std::nullopt;
  return user->get<std::string>();
}

namespace {
// Only four different verified users earn a ticket: a match against bots counts for nothing.
bool fourVerified(const std::vector<std::string>& users) {
  if (users.size() != kPlayers) return false;
  std::vector<std::string> keysOfNames;
  for (const std::string& u : users) {
    if (u.empty()) return false;  // an unverified player
    keysOfNames.push_back(folded(u));
  }
  // Sorting puts equal names side by side, where adjacent_find sees them: Ann, bob, ann, Cy
  // becomes ann, ann, bob, cy and is rejected.
  std::sort(keysOfNames.begin(), keysOfNames.end());
  return std::adjacent_find(keysOfNames.begin(), keysOfNames.end()) == keysOfNames.end();
}
}  // namespace

std::optional<std::string> matchTicketFor(const std::string& room, const std::vector<std::string>& users,
                                          const TicketKeys& keys, std::int64_t nowSeconds) {
  if (keys.match.empty() || !fourVerified(users)) return std::nullopt;
  const std::string match = tickets::toHex(tickets::randomBytes(kMatchIdBytes));
  // The users go in as they were given; the folded names serve the comparison alone.
  return tickets::mintMatchTicket({match, room, users, nowSeconds + kTicketSeconds}, keys.match);
}

std::optional<std::string> matchResultFor(const std::string& room, const std::vector<std::string>& usersBySeat,
                                          std::uint32_t firstSeats, const TicketKeys& keys, std::int64_t nowSeconds) {
  if (keys.match.empty() || !fourVerified(usersBySeat)) return std::nullopt;
  std::vector<std::string> first;
  // A mask of 5 (binary 101) picks k = 0 and 2, seats 1 and 3. Bits above the fourth are ignored,
  // and fourVerified has already ensured that there are four users to index.
  for (std::size_t k = 0; k < kPlayers; ++k)
    if (firstSeats & (1u << k)) first.push_back(usersBySeat[k]);
  if (first.empty()) return std::nullopt;
  // A new id is drawn here, so a result does not carry the id of a ticket from matchTicketFor.
  const std::string match = tickets::toHex(tickets::randomBytes(kMatchIdBytes));
  return tickets::mintMatchResult({match, room, usersBySeat, first, nowSeconds + kTicketSeconds}, keys.match);
}

}  // namespace party::rooms
