/*
 * Checks that closing a room gives its signed-in clients a match ticket, the same one for all
 * four. The test signs the identity tokens and verifies the ticket with the keys it also hands to
 * the harness's server, so both sides must agree on them.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"
#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"

namespace party::test {
namespace {

const rooms::TicketKeys kKeys{"identity-key-for-client-net-tests", "match-key-for-client-net-tests-00"};

std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

rooms::MemoryRoomServer::Options withKeys() {
  rooms::MemoryRoomServer::Options o;
  o.keys = kKeys;
  return o;
}

TEST(MatchTicketClient, SignedInClientsShowTheirTokenOnEnteringAndKeepTheTicketOfTheClosedRoom) {
  NetHarness h{4, probeScene, withKeys()};
  const std::vector<std::string> users{"Ada", "Bob", "Cyd", "Dee"};
  const auto token = [&](std::size_t k) {
    // Expires ten minutes from the system clock, not the harness's clock, which starts near zero.
    return tickets::signToken({{"kind", "identity"}, {"user", users[k]}, {"exp", nowSeconds() + 600}}, kKeys.identity);
  };
  for (std::size_t k = 0; k < 4; ++k) {
    if (k < 3) h[k].net->setIdentityToken(token(k));
    ASSERT_TRUE(h.enterRoom(h[k]));
  }
  h[3].net->setIdentityToken(token(3));  // a sign-in that ends once in the room
  // Gives the late token some frames to reach the server before the room closes.
  h.step(3);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(h[k].net->matchTicket().empty()) << "no ticket while open";
  ASSERT_EQ(h[0].net->closeRoom(), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil([&] { return !h[3].net->matchTicket().empty(); }));
  const auto ticket = tickets::verifyMatchTicket(h[0].net->matchTicket(), kKeys.match, nowSeconds());
  ASSERT_TRUE(ticket);
  // The users are listed in the order they entered, and "Dee" is among them although her token
  // came after she joined.
  EXPECT_EQ(ticket->players, users);
  for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(h[k].net->matchTicket(), h[0].net->matchTicket());
}

}  // namespace
}  // namespace party::test
