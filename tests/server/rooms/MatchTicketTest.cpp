/*
 * Checks when closing a room earns its players a signed match ticket. Peers join one room with
 * identity tokens made from the keys the server also holds, one of them closes it, and the tests
 * look for MatchTicketIssued among what each peer received. Identity tokens are signed with one
 * key and tickets verified with another, both taken from kKeys.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"
#include "tests/platform/net/NetProbe.h"
#include "tests/server/rooms/RawRoom.h"

namespace party::test {
namespace {

using namespace party::wire;

const rooms::TicketKeys kKeys{"identity-key-for-room-tests-00000", "match-key-for-room-tests-00000000"};

std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
// The default key is the one the server checks against, so passing another makes a forgery: the
// right user and expiry under the wrong signature. The token runs out 600 seconds after it is
// made.
std::string identityToken(const std::string& user, const std::string& key = kKeys.identity) {
  return tickets::signToken({{"kind", "identity"}, {"user", user}, {"exp", nowSeconds() + 600}}, key);
}

rooms::MemoryRoomServer::Options withKeys() {
  rooms::MemoryRoomServer::Options o;
  o.keys = kKeys;
  return o;
}

struct RoomTickets : ::testing::Test {
  NetHarness h{0, probeScene, withKeys()};

  // Four peers in one room, each presenting its token (none when empty), then the first closes it.
  std::vector<RawPeer> playRoom(const std::vector<std::string>& tokens) {
    // The counter names the rooms Room1, Room2 and so on, so a test that plays twice asks for a
    // different name each time.
    std::vector<RawPeer> room = rawRoom(h, "Room" + std::to_string(++rooms_), tokens);
    // front() on an empty vector is undefined, so a room that could not be made goes back as it is
    // and the caller checks its size.
    if (room.empty()) return room;
    // The first flag says whether the room is open; clearing it is the step that can earn the
    // ticket.
    room.front().send(SetRoomFlags{false, false});
    h.step();
    for (RawPeer& p : room) p.poll();
    return room;
  }
  int rooms_ = 0;
};

TEST_F(RoomTickets, FourDifferentVerifiedPlayersEachGetTheTicketNamingThemAndTheRoom) {
  auto room = playRoom({identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), identityToken("Dee")});
  ASSERT_EQ(room.size(), 4u);
  const auto first = room[0].last<MatchTicketIssued>();
  ASSERT_TRUE(first);
  for (RawPeer& p : room) {
    const auto got = p.last<MatchTicketIssued>();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ticket, first->ticket) << "one ticket for the whole room";
  }
  const auto ticket = tickets::verifyMatchTicket(first->ticket, kKeys.match, nowSeconds());
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->players, (std::vector<std::string>{"Ada", "Bob", "Cyd", "Dee"}));
  EXPECT_FALSE(ticket->room.empty());

  // The same four users play again, so only the match itself can make the second ticket's id
  // differ.
  auto next = playRoom({identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), identityToken("Dee")});
  const auto again = next[0].last<MatchTicketIssued>();
  ASSERT_TRUE(again);
  EXPECT_NE(tickets::verifyMatchTicket(again->ticket, kKeys.match, nowSeconds())->match, ticket->match)
      << "every match its own id";
}

TEST_F(RoomTickets, NoTicketUnlessAllFourAreDifferentVerifiedUsers) {
  // Each row spoils one condition and keeps the rest good. The forged token is signed with the key
  // "x", and "ada" differs from "Ada" only in case, which must still count as the same user.
  const struct {
    const char* what;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a forged token", {identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), identityToken("Dee", "x")}},
      {"an unverified player", {identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), ""}},
      {"one user twice", {identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), identityToken("ada")}},
      {"a room of three", {identityToken("Ada"), identityToken("Bob"), identityToken("Cyd")}},
      {"a garbage token", {identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), "not.a-token"}},
  };
  for (const auto& c : cases) {
    auto room = playRoom(c.tokens);
    for (RawPeer& p : room) EXPECT_FALSE(p.last<MatchTicketIssued>()) << c.what;
    for (RawPeer& p : room) EXPECT_FALSE(p.ended()) << c.what << ": a bad token is refused, not dropped";
  }
}

}  // namespace
}  // namespace party::test

namespace party::test {
namespace {

// Counts every ticket the peer has received, where last() could only tell that there was at least
// one. The type is tested first, so only received data is decoded, and each match adds 1.
int ticketsIn(const RawPeer& p) {
  int n = 0;
  for (const NetEvent& e : p.got) n += e.type == NetEvent::Type::Received && decode<MatchTicketIssued>(e.data).has_value();
  return n;
}

// Closing, reopening and closing again used to mint a ticket a time: wins for nothing played.
TEST_F(RoomTickets, ARoomsMatchEarnsOneTicketHoweverOftenItIsClosedAndReopened) {
  auto room = playRoom({identityToken("Ada"), identityToken("Bob"), identityToken("Cyd"), identityToken("Dee")});
  ASSERT_EQ(room.size(), 4u);
  // playRoom has already closed the room once, so these rounds bring it to four closes, sent by
  // peers 0, 0, 1 and 2. Closing from different seats shows that the limit belongs to the room and
  // not to whoever closes it.
  for (int round = 0; round < 3; ++round) {
    room[0].send(SetRoomFlags{true, false});  // the master reopens it
    h.step();
    room[round % 4].send(SetRoomFlags{false, false});
    h.step();
  }
  for (RawPeer& p : room) {
    p.poll();
    EXPECT_EQ(ticketsIn(p), 1);
    EXPECT_FALSE(p.ended());
  }
  EXPECT_TRUE(room[0].last<RoomFlags>() && !room[0].last<RoomFlags>()->open) << "the closes themselves still go through";
}

}  // namespace
}  // namespace party::test
