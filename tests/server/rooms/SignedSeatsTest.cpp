/*
 * Checks seat tickets that carry their own claims: signSeat turns the claims into a string, and
 * verifySeat gives them back only under the same derived key and within the time allowed. The
 * second test takes the fields to their largest size and sends the ticket through the wire
 * messages that carry it.
 */
#include <gtest/gtest.h>

#include "platform/net/wire/Wire.h"
#include "server/rooms/SignedSeats.h"

namespace party::test {
namespace {

using rooms::SeatClaims;

constexpr std::uint64_t kUntil = 1'800'000'000'000;  // Unix ms

TEST(SignedSeats, AClaimComesBackAsSignedAndOnlyWhileItCanBeHonoured) {
  const SeatClaims seat{
      "00ff00ff00ff00ff00ff00ff00ff00ff", "Room \"1\"", "10.0.0.5:7000", true, {false, true, 3}, kUntil};
  const std::string key = rooms::seatKeyFrom("match key");
  const std::string ticket = rooms::signSeat(seat, key);
  const auto back = rooms::verifySeat(ticket, key, kUntil);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, seat.id);
  EXPECT_EQ(back->room, seat.room);
  EXPECT_EQ(back->address, seat.address);
  EXPECT_TRUE(back->create);
  EXPECT_FALSE(back->options.visible);
  EXPECT_TRUE(back->options.open);
  EXPECT_EQ(back->options.maxPlayers, 3u);
  EXPECT_EQ(back->untilMs, kUntil);
  // The limit is inclusive: a ticket is accepted up to kUntil + kLapsedTicketKeptMs and refused
  // one millisecond later.
  EXPECT_TRUE(rooms::verifySeat(ticket, key, kUntil + rooms::kLapsedTicketKeptMs)) << "lapsed, still honoured";
  EXPECT_FALSE(rooms::verifySeat(ticket, key, kUntil + rooms::kLapsedTicketKeptMs + 1)) << "past the lapsed time";
  EXPECT_FALSE(rooms::verifySeat(ticket, rooms::seatKeyFrom("another match key"), kUntil)) << "another key";
  EXPECT_FALSE(rooms::verifySeat(ticket, "match key", kUntil)) << "the match key itself signs no seat";
}

// The longest name, every byte one JSON would escape, and the longest address still fit the wire.
TEST(SignedSeats, TheLongestTicketFitsThePlacementMessage) {
  // Multiplying the time by ten adds a digit, 14 instead of 13, so the number is longer than any
  // present-day one.
  const SeatClaims seat{std::string(wire::kTicketLength, 'f'), std::string(wire::kMaxRoomName, '"'),
                        std::string(wire::kMaxAddress, '9'),   true,
                        {true, true, wire::kMaxPlayers},       kUntil * 10};
  const std::string ticket = rooms::signSeat(seat, rooms::seatKeyFrom("match key"));
  EXPECT_LE(ticket.size(), wire::kMaxSeatTicket);
  const wire::GoToRoom go{3, seat.address, seat.room, ticket};
  const auto bytes = wire::encode(go);
  EXPECT_LE(bytes.size(), wire::kMaxMessage);
  const auto decoded = wire::decode<wire::GoToRoom>(bytes);
  // Both messages that carry the ticket must decode again, since a reader's own limit on the field
  // could refuse what the writer accepted.
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->ticket, ticket);
  EXPECT_TRUE(wire::decode<wire::EnterRoom>(wire::encode(wire::EnterRoom{ticket})));
}

}  // namespace
}  // namespace party::test
