/*
 * Turns a seat's claims into a signed token and back, and derives the signing key from the match
 * key. verifySeat() leaves it to its caller to compare the address and to refuse a ticket used
 * before.
 */
#include "server/rooms/SignedSeats.h"

#include "server/tickets/Crypto.h"
#include "server/tickets/SignedToken.h"

namespace party::rooms {

namespace {
constexpr std::string_view kKind = "seat";
}  // namespace

// The room's name goes in base64url: JSON would double every quote or backslash in it, and the
// ticket must fit the wire whatever the name holds.
std::string signSeat(const SeatClaims& c, std::string_view key) {
  // The exp claim is in whole seconds and must lie ahead of now, so it is rounded up and
  // verifySeat() applies the exact limit. A lastMs of 12345678 gives exp 12346, which passes
  // through 12345999, while the millisecond check refuses from 12345679.
  const std::uint64_t lastMs = c.untilMs + kLapsedTicketKeptMs;
  const nlohmann::json claims{{"kind", kKind},
                              {"id", c.id},
                              {"room", tickets::toBase64Url(c.room)},
                              {"at", c.address},
                              {"create", c.create},
                              {"visible", c.options.visible},
                              {"open", c.options.open},
                              {"max", c.options.maxPlayers},
                              {"until", c.untilMs},
                              {"exp", static_cast<std::int64_t>(lastMs / 1000 + 1)}};
  return tickets::signToken(claims, key);
}

std::optional<SeatClaims> verifySeat(std::string_view ticket, std::string_view key, std::uint64_t nowMs) {
  const auto claims = tickets::verifyToken(ticket, key, kKind, static_cast<std::int64_t>(nowMs / 1000));
  if (!claims) return std::nullopt;
  // at() throws on a missing claim and get() on one of the wrong type; either way the ticket is
  // refused.
  try {
    const auto room = tickets::fromBase64Url(claims->at("room").get<std::string>());
    if (!room) return std::nullopt;
    SeatClaims c{
        claims->at("id").get<std::string>(),
        *room,
        claims->at("at").get<std::string>(),
        claims->at("create").get<bool>(),
        {claims->at("visible").get<bool>(), claims->at("open").get<bool>(), claims->at("max").get<std::uint32_t>()},
        claims->at("until").get<std::uint64_t>()};
    if (nowMs > c.untilMs + kLapsedTicketKeptMs) return std::nullopt;
    return c;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string seatKeyFrom(std::string_view matchKey) {
  // Changing this label changes the key, and processes with different labels would refuse each
  // other's tickets.
  return tickets::hmacSha256(matchKey, "party seat tickets");
}

}  // namespace party::rooms
