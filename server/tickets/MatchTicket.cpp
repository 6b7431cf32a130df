/*
 * Converts match tickets and match results to signed tokens and back. Both share the claims
 * written by matchClaims() and read by readMatchClaims(), and differ in kind, so neither verifies
 * as the other. Minting checks nothing about the players; the verify functions do that after the
 * signature, kind and expiry have passed.
 */
#include "server/tickets/MatchTicket.h"

#include <algorithm>
#include <set>

#include "server/tickets/SignedToken.h"

namespace party::tickets {

namespace {
constexpr std::string_view kKind = "match";
constexpr std::string_view kResultKind = "result";
constexpr std::size_t kPlayers = 4;

// tolower() is undefined for most negative values, hence the unsigned char. It works byte by byte,
// so in the default C locale only ASCII letters are folded.
std::string foldCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Names differing only in case count as one: Ann, ann, Bob and Cy fold to three and fail. The size
// check is needed as well, since five names with one repeat also fold to four.
bool fourDifferent(const std::vector<std::string>& players) {
  std::set<std::string> seen;
  for (const auto& p : players) seen.insert(foldCase(p));
  return players.size() == kPlayers && seen.size() == kPlayers;
}

// A ticket and a result name their match the same way.
template <class Signed>
nlohmann::json matchClaims(std::string_view kind, const Signed& s) {
  return {{"kind", kind}, {"match", s.match}, {"room", s.room}, {"players", s.players}, {"exp", s.expires}};
}

// Throws nlohmann::json::exception on a missing or mistyped claim.
template <class Signed>
void readMatchClaims(const nlohmann::json& claims, Signed& s) {
  s.match = claims.at("match").get<std::string>();
  s.room = claims.at("room").get<std::string>();
  s.players = claims.at("players").get<std::vector<std::string>>();
  s.expires = claims.at("exp").get<std::int64_t>();
}
}  // namespace

std::string mintMatchTicket(const MatchTicket& ticket, std::string_view key) {
  return signToken(matchClaims(kKind, ticket), key);
}

std::optional<MatchTicket> verifyMatchTicket(std::string_view token, std::string_view key, std::int64_t nowSeconds) {
  const auto claims = verifyToken(token, key, kKind, nowSeconds);
  if (!claims) return std::nullopt;
  MatchTicket ticket;
  try {
    readMatchClaims(*claims, ticket);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (ticket.match.empty() || !fourDifferent(ticket.players)) return std::nullopt;
  return ticket;
}

std::string mintMatchResult(const MatchResult& result, std::string_view key) {
  nlohmann::json claims = matchClaims(kResultKind, result);
  claims["first"] = result.first;
  return signToken(claims, key);
}

std::optional<MatchResult> verifyMatchResult(std::string_view token, std::string_view key, std::int64_t nowSeconds) {
  const auto claims = verifyToken(token, key, kResultKind, nowSeconds);
  if (!claims) return std::nullopt;
  MatchResult result;
  try {
    readMatchClaims(*claims, result);
    result.first = claims->at("first").get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  // Case is ignored here too, so a first place of ann matches the player Ann.
  const auto played = [&](const std::string& name) {
    return std::any_of(result.players.begin(), result.players.end(),
                       [&](const std::string& p) { return foldCase(p) == foldCase(name); });
  };
  // all_of() is true for an empty list, so a result with nobody first has to be refused
  // separately.
  if (result.match.empty() || !fourDifferent(result.players) || result.first.empty() ||
      !std::all_of(result.first.begin(), result.first.end(), played))
    return std::nullopt;
  return result;
}

}  // namespace party::tickets
