/*
 * Plays the hosting game server by hand against an in-memory room server. The launcher only
 * records the host calls, and a test turns a recorded call into a raw peer at the moment it wants
 * the host to arrive. The fixture hands the launcher and a spawn policy to the server through its
 * options and keeps a pointer to both, so a test can read back what the server asked for and how
 * it counted a spawner. Peers are stepped after they send and polled before their messages are
 * checked.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>

#include "server/rooms/Room.h"
#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"
#include "tests/platform/net/NetProbe.h"
#include "tests/server/rooms/RawHost.h"

namespace party::test {
namespace {

using namespace party::wire;

// Lets every spawn through, noting the spawner's seat as the room counts it.
struct SeatWatch : rooms::SpawnPolicy {
  // refusal() is const, so the list sits behind a pointer: a const shared_ptr still lets the
  // vector it points to grow.
  std::shared_ptr<std::vector<std::uint32_t>> seats = std::make_shared<std::vector<std::uint32_t>>();
  std::optional<std::string> refusal(const rooms::Room& room, std::uint32_t spawner, const Spawn&) const override {
    seats->push_back(room.seatOf(spawner));
    return std::nullopt;
  }
};

struct HostedRooms : ::testing::Test {
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  std::shared_ptr<SeatWatch> watch = std::make_shared<SeatWatch>();
  // Has to stay below launcher and watch: members are initialised in declaration order, and
  // options() copies both pointers while the harness is being built.
  NetHarness h{0, probeScene, options()};

  rooms::MemoryRoomServer::Options options() {
    rooms::MemoryRoomServer::Options o;
    o.hostLauncher = launcher;
    o.spawnPolicy = watch;
    return o;
  }
  RawPeer enterAsHost(const rooms::HostCall& call) { return rawHost(h, call); }
  void spawnFrom(RawPeer& p, std::uint32_t number) {
    // Multiplying by kViewsPerPlayer keeps the ids of different player numbers apart, so no two
    // spawners in a test ask for the same one.
    p.send(Spawn{number * kViewsPerPlayer + 1, "Probe", {}, {1, 0, 0, 0}});
    h.step();
  }
};

TEST_F(HostedRooms, TheHostIsTheMasterOfItsRoomAndTakesNoneOfTheFourSeats) {
  auto room = rawRoom(h, "Hosted", {""});
  ASSERT_EQ(room.size(), 1u);
  EXPECT_EQ(room[0].last<RoomJoined>()->masterNumber, 0u) << "no master until the host is in";
  ASSERT_EQ(launcher->calls.size(), 1u);
  const rooms::HostCall call = launcher->calls[0];
  EXPECT_EQ(call.room, "Hosted");
  EXPECT_EQ(call.ticket.size(), kTicketLength);

  RawPeer host = enterAsHost(call);
  const auto joined = host.last<RoomJoined>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->yourNumber, kHostNumber);
  EXPECT_EQ(joined->masterNumber, kHostNumber);
  room[0].poll();
  const auto entered = room[0].last<PlayerEntered>();
  ASSERT_TRUE(entered);
  EXPECT_TRUE(entered->player.host);
  ASSERT_TRUE(room[0].last<MasterSwitched>());
  EXPECT_EQ(room[0].last<MasterSwitched>()->number, kHostNumber);

  // Three more players fill the room: the host is not one of the four.
  std::vector<RawPeer> others;
  for (int k = 0; k < 3; ++k) {
    // Joining takes two peers: this one asks "rooms" for a random room and gets an address and a
    // ticket, and a second one goes to that address and presents the ticket.
    RawPeer m = greetedPeer(h, "rooms");
    m.send(JoinRandom{});
    h.step();
    m.poll();
    const auto go = m.last<GoToRoom>();
    ASSERT_TRUE(go) << "player " << k + 2 << " finds the room";
    // The address carries a four-character prefix, which greetedPeer is given without.
    others.push_back(greetedPeer(h, go->address.substr(4)));
    others.back().send(EnterRoom{go->ticket});
    h.step();
    others.back().poll();
    ASSERT_TRUE(others.back().last<RoomJoined>()) << "player " << k + 2 << " has a seat";
    EXPECT_EQ(others.back().last<RoomJoined>()->yourNumber, static_cast<std::uint32_t>(k + 2))
        << "players are numbered as if the host were not there";
  }
  const auto list = others.back().last<RoomJoined>()->players;
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const PlayerInfo& p) { return p.host; }), 1);
  // Seats count the players only: the one who came in after the host sits second.
  spawnFrom(room[0], 1);
  spawnFrom(others[0], 2);
  spawnFrom(host, kHostNumber);
  // The spawns went creator, second player, host, and seat 0 is how the room counts the host. The
  // host entered before others[0], so counting by arrival would have given that player 3 instead
  // of 2.
  EXPECT_EQ(*watch->seats, (std::vector<std::uint32_t>{1, 2, 0}));
}

TEST_F(HostedRooms, AHostTicketEntersItsRoomOnceAndNoOtherTicketMakesAHost) {
  auto room = rawRoom(h, "Hosted", {""});
  ASSERT_EQ(launcher->calls.size(), 1u);
  const rooms::HostCall call = launcher->calls[0];
  // The guess keeps the real room, address and ticket length, so only the ticket's content can
  // turn it away. It comes before the real host, which also shows that a failed try does not use
  // up the real ticket.
  RawPeer made = enterAsHost(rooms::HostCall{call.room, call.address, std::string(kTicketLength, 'a')});
  EXPECT_FALSE(made.last<RoomJoined>()) << "a guessed ticket";
  EXPECT_EQ(made.ended(), DisconnectCause::ProtocolError);
  RawPeer host = enterAsHost(call);
  ASSERT_TRUE(host.last<RoomJoined>());
  RawPeer again = enterAsHost(call);
  EXPECT_FALSE(again.last<RoomJoined>()) << "the same ticket a second time";
}

TEST_F(HostedRooms, WhenTheHostStopsItsPlayersAreToldAndTheRoomIsGone) {
  auto room = rawRoom(h, "Hosted", {"", ""});
  ASSERT_EQ(room.size(), 2u);
  RawPeer host = enterAsHost(launcher->calls.at(0));
  ASSERT_TRUE(host.last<RoomJoined>());
  host.c->disconnect();
  h.step(2);
  for (RawPeer& p : room) {
    p.poll();
    EXPECT_EQ(p.ended(), DisconnectCause::HostGone);
  }
  // Only two of the four seats were taken, so a room still listed would have had space for this
  // peer; a full room cannot be the reason it gets no answer.
  RawPeer late = greetedPeer(h, "rooms");
  late.send(JoinRandom{});
  h.step();
  late.poll();
  EXPECT_FALSE(late.last<GoToRoom>()) << "the room is out of the directory";
}

TEST_F(HostedRooms, APlayerWhoLeavesBeforeTheHostComesTakesTheRoomAndItsHostTicketWithIt) {
  auto room = rawRoom(h, "Hosted", {""});
  ASSERT_EQ(launcher->calls.size(), 1u);
  // The only player leaves before a host has entered. The recorded call still holds the ticket,
  // and presenting it afterwards must not bring the room back.
  room[0].c->disconnect();
  h.step(2);
  RawPeer host = enterAsHost(launcher->calls[0]);
  EXPECT_FALSE(host.last<RoomJoined>());
}

// Four verified players in a hosted room: closing it hands them no ticket; the host's word at the
// end is signed once, for the host alone.
struct HostedResults : HostedRooms {
  const rooms::TicketKeys keys{"identity-key-for-room-tests-00000", "match-key-for-room-tests-00000000"};
  // Built by withKeys(), which reads keys, so it must stay below that member. The base's own
  // harness shares the same launcher, but the test opens its room only here, so the first recorded
  // call belongs to this one.
  NetHarness signedHarness{0, probeScene, withKeys()};
  rooms::MemoryRoomServer::Options withKeys() {
    rooms::MemoryRoomServer::Options o = options();
    o.keys = keys;
    return o;
  }
  std::string token(const std::string& user) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return tickets::signToken({{"kind", "identity"}, {"user", user}, {"exp", now.count() + 600}}, keys.identity);
  }
};

TEST_F(HostedResults, TheHostsReportIsSignedOnceAndNoPlayerGetsATicket) {
  NetHarness& sh = signedHarness;
  auto room = rawRoom(sh, "Hosted", {token("Ada"), token("Bob"), token("Cyd"), token("Dee")});
  ASSERT_EQ(room.size(), 4u);
  RawPeer host = rawHost(sh, launcher->calls.at(0));
  // The requests run close, reopen, close, reopen, so the last one before the match reports is the
  // host's reopening.
  for (int k = 0; k < 2; ++k) {  // closed, reopened by the host, closed again
    room[0].send(SetRoomFlags{false, false});
    sh.step();
    host.send(SetRoomFlags{true, false});
    sh.step();
  }
  // A player's own report comes first and names a different outcome from the host's, so it would
  // show in the result if it counted.
  room[1].send(MatchOver{1});
  sh.step();
  // Each bit stands for a seat, the lowest for seat 1: 0b0101 sets bits 0 and 2, which are Ada and
  // Cyd. The second report names Ada alone, so the result checked below also tells which of the
  // two was signed.
  host.send(MatchOver{0b0101});
  sh.step();
  host.send(MatchOver{0b0001});
  sh.step();
  for (RawPeer& p : room) {
    p.poll();
    EXPECT_FALSE(p.last<MatchTicketIssued>()) << "a player of a hosted match holds no ticket";
  }
  host.poll();
  int results = 0;
  // Goes through everything the host received, since last() would hide a second result behind the
  // first.
  for (const NetEvent& e : host.got)
    if (e.type == NetEvent::Type::Received && decode<MatchTicketIssued>(e.data)) ++results;
  EXPECT_EQ(results, 1) << "one result per room";
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  const auto result = tickets::verifyMatchResult(host.last<MatchTicketIssued>()->ticket, keys.match, now.count());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->players, (std::vector<std::string>{"Ada", "Bob", "Cyd", "Dee"}));
  EXPECT_EQ(result->first, (std::vector<std::string>{"Ada", "Cyd"}));
}

}  // namespace
}  // namespace party::test
