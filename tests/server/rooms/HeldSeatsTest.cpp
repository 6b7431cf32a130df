/*
 * Runs an in-process room server with raw protocol peers to check what becomes of a player's seat
 * once a match has begun. The fixture fills a room with four players, closes it to begin the match
 * and collects the seat tickets; a test then drops peers and has them return through the master. A
 * seat is reclaimed by its ticket or by a signed identity. Nothing moves by itself: messages are
 * handled when the harness steps and are seen only after the peer is polled.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "server/tickets/SignedToken.h"
#include "tests/platform/net/NetProbe.h"
#include "tests/server/rooms/RawRoom.h"

namespace party::test {
namespace {

using namespace party::wire;

// The server is given these same keys in options(), so the identity tokens signed below pass its
// check.
const rooms::TicketKeys kKeys{"identity-key-for-room-tests-00000", "match-key-for-room-tests-00000000"};

std::string identityToken(const std::string& user) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The expiry is in whole seconds of the system clock, ten minutes ahead, so no token runs out
  // during a test.
  return tickets::signToken({{"kind", "identity"},
                             {"user", user},
                             {"exp", std::chrono::duration_cast<std::chrono::seconds>(now).count() + 600}},
                            kKeys.identity);
}

rooms::MemoryRoomServer::Options options() {
  rooms::MemoryRoomServer::Options o;
  o.keys = kKeys;
  o.limits.idleTimeoutMs = 10 * 60 * 1000;  // raw peers never ping; the holds run for minutes here
  return o;
}

// Four raw players in a room whose match has begun (its first close), each with its seat ticket.
struct HeldSeatsRoom : ::testing::Test {
  // Declared before the peers, so it outlives them when the fixture is destroyed.
  NetHarness h{0, probeScene, options()};
  std::vector<RawPeer> room;
  // In seating order, so kept[k] belongs to room[k], whose player number is k + 1.
  std::vector<SeatKept> kept;

  // One token per player; an empty one seats a player with no identity, who can come back by
  // ticket alone.
  void seat(const std::vector<std::string>& tokens = {"", "", "", ""}) {
    room = rawRoom(h, "Held", tokens);
    // Sent by the first player, who is the room's master. This close begins the match, and the
    // seat tickets come in answer to it.
    room.front().send(SetRoomFlags{false, false});
    h.step();
    for (RawPeer& p : room) {
      p.poll();
      const auto k = p.last<SeatKept>();
      ASSERT_TRUE(k);
      kept.push_back(*k);
    }
  }
  // Polls the seated peers only. Peers made inside a test must be polled there, or their messages
  // stay unseen.
  void settle(int frames = 1) {
    h.step(frames);
    for (RawPeer& p : room) p.poll();
  }
  // A fresh game asks the master where the room is and presents the ticket (and identity) there.
  RawPeer comeBack(const std::string& ticket, const std::string& token = {}) {
    RawPeer m = greetedPeer(h, "rooms");
    m.send(Rejoin{"Held"});
    h.step();
    m.poll();
    const auto go = m.last<GoToRoom>();
    // Recorded without stopping, as the function has to return a peer. The fallbacks below keep a
    // missing answer from being dereferenced.
    EXPECT_TRUE(go);
    EXPECT_EQ(go ? go->operation : 0u, static_cast<std::uint32_t>(Kind::Rejoin));
    // The master's address carries a four-character prefix that greetedPeer does not take.
    RawPeer g = greetedPeer(h, go ? go->address.substr(4) : "rooms/0");
    // The identity goes first, since a return with an empty ticket is judged by it.
    if (!token.empty()) g.send(Identify{token});
    g.send(ReturnToSeat{"Held", ticket});
    settle();
    g.poll();
    return g;
  }
};

TEST_F(HeldSeatsRoom, EverySeatedPlayerGetsItsOwnTicketAndSeatWhenTheMatchBegins) {
  seat();
  for (std::size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k].seat, k + 1);
    EXPECT_EQ(kept[k].ticket.size(), kTicketLength);
    if (k > 0) {
      EXPECT_NE(kept[k].ticket, kept[k - 1].ticket);
    }
  }
}

TEST_F(HeldSeatsRoom, ADroppedPlayerIsHeldThenComesBackUnderItsNumberWithTheMatchAsItStands) {
  seat();
  // Sent before the drop, so the returning player can only learn of the object from the state the
  // server kept.
  room[0].send(Spawn{1001, "Bot2", {}, {1, 0, 0, 0}});  // the owner's object, still there on return
  room[2].c->disconnect();
  settle();
  // The others get both messages: the player has left, and its seat is being held.
  const auto held = room[0].last<SeatHeld>();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->number, 3u);
  EXPECT_TRUE(room[0].last<PlayerLeft>());

  RawPeer back = comeBack(kept[2].ticket);
  const auto joined = back.last<RoomJoined>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->yourNumber, 3u);
  EXPECT_EQ(joined->masterNumber, 1u);
  EXPECT_EQ(joined->players.size(), 4u);
  EXPECT_TRUE(back.last<Spawned>());
  const auto again = back.last<SeatKept>();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seat, 3u);
  // The ticket does not change on return, so the copy a game has saved serves for another drop.
  EXPECT_EQ(again->ticket, kept[2].ticket);
  const auto entered = room[1].last<PlayerEntered>();
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->player.number, 3u);
}

// The role moved to player 2 when player 1 dropped. Coming back restores the number but not the
// role.
TEST_F(HeldSeatsRoom, TheMasterStaysWithWhoeverRunsTheMatchWhenTheFirstPlayerComesBack) {
  seat();
  room[0].c->disconnect();
  settle();
  ASSERT_TRUE(room[1].last<MasterSwitched>());
  EXPECT_EQ(room[1].last<MasterSwitched>()->number, 2u);
  RawPeer back = comeBack(kept[0].ticket);
  ASSERT_TRUE(back.last<RoomJoined>());
  EXPECT_EQ(back.last<RoomJoined>()->yourNumber, 1u);
  EXPECT_EQ(back.last<RoomJoined>()->masterNumber, 2u);
}

TEST_F(HeldSeatsRoom, OnlyTheSeatsOwnTicketOrIdentityTakesItBack) {
  seat({identityToken("ann"), identityToken("bob"), identityToken("cid"), identityToken("dan")});
  room[1].c->disconnect();
  settle();

  RawPeer wrong = comeBack(std::string(kTicketLength, 'a'));
  EXPECT_FALSE(wrong.last<RoomJoined>());
  ASSERT_TRUE(wrong.last<OperationFailed>());
  EXPECT_EQ(wrong.last<OperationFailed>()->code, static_cast<std::int32_t>(ErrorCode::NotAllowed));
  EXPECT_TRUE(wrong.ended());  // a guessed ticket costs the connection

  // Eve's token is genuine, but no seat in this room is hers: a valid identity alone is not
  // enough.
  RawPeer other = comeBack({}, identityToken("eve"));
  EXPECT_FALSE(other.last<RoomJoined>());
  ASSERT_TRUE(other.last<OperationFailed>());

  RawPeer bob = comeBack({}, identityToken("bob"));
  ASSERT_TRUE(bob.last<RoomJoined>());
  EXPECT_EQ(bob.last<RoomJoined>()->yourNumber, 2u);
}

TEST_F(HeldSeatsRoom, ASecondGameOfAConnectedPlayerIsRefusedWithAClearMessage) {
  seat({identityToken("ann"), identityToken("bob"), "", ""});
  // Clears the entries seen while the room filled, so that a PlayerEntered found at the end could
  // only come from a twin.
  room[0].got.clear();
  // One try by ticket, for a player without an identity, and one by identity with no ticket; both
  // seats are still being played.
  for (const auto& [ticket, token] :
       {std::pair{kept[3].ticket, std::string()}, {std::string(), identityToken("bob")}}) {
    RawPeer twin = comeBack(ticket, token);
    EXPECT_FALSE(twin.last<RoomJoined>());
    ASSERT_TRUE(twin.last<OperationFailed>());
    EXPECT_NE(twin.last<OperationFailed>()->message.find("still connected"), std::string::npos);
  }
  EXPECT_FALSE(room[0].last<PlayerEntered>());
}

TEST_F(HeldSeatsRoom, AfterTheWaitTheSeatIsLostAndItsTicketTakesNothing) {
  seat();
  room[3].c->disconnect();
  settle();
  // Turns the default hold time into frames at 60 a second, plus two to get past the end: a hold
  // of 1000 ms would make 62 frames. The options leave that limit alone, so the default is the one
  // in force.
  settle(static_cast<int>(rooms::Limits{}.heldSeatMs * 60 / 1000) + 2);
  const auto lost = room[0].last<SeatLost>();
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->number, 4u);
  RawPeer late = comeBack(kept[3].ticket);
  EXPECT_FALSE(late.last<RoomJoined>());
  EXPECT_TRUE(late.last<OperationFailed>());
}

TEST_F(HeldSeatsRoom, APlayerWhoGaveUpItsSeatOrLeftBeforeTheMatchIsNotWaitedFor) {
  seat();
  // Giving up comes before the disconnect; a drop alone would have the seat held.
  room[1].send(GiveUpSeat{});
  room[1].c->disconnect();
  settle();
  EXPECT_TRUE(room[0].last<PlayerLeft>());
  EXPECT_FALSE(room[0].last<SeatHeld>());
  EXPECT_FALSE(comeBack(kept[1].ticket).last<RoomJoined>());

  // This room is never closed, so its match has not begun and a drop is a plain departure.
  std::vector<RawPeer> open = rawRoom(h, "Open", {"", ""});
  open[1].c->disconnect();
  h.step();
  open[0].poll();
  EXPECT_TRUE(open[0].last<PlayerLeft>());
  EXPECT_FALSE(open[0].last<SeatHeld>());
}

// A signed-in player whose game keeps no seat (another device, a lost file) learns of it on the
// master, by its verified identity alone, and takes it back with no ticket.
TEST_F(HeldSeatsRoom, AHeldSeatIsOfferedOnTheMasterToItsOwnIdentityAlone) {
  seat({identityToken("ann"), identityToken("bob"), identityToken("cid"), identityToken("dan")});
  room[1].c->disconnect();
  settle();
  const auto onMaster = [&](const std::string& token) {
    RawPeer m = greetedPeer(h, "rooms");
    m.send(Identify{token});
    h.step();
    m.poll();
    return m;
  };
  EXPECT_FALSE(onMaster(identityToken("eve")).last<SeatWaiting>()) << "another identity hears of no seat";
  EXPECT_FALSE(onMaster(identityToken("ann")).last<SeatWaiting>()) << "a seat still played is not offered";
  EXPECT_FALSE(onMaster("not a token").last<SeatWaiting>());
  RawPeer bob = onMaster(identityToken("bob"));
  const auto waiting = bob.last<SeatWaiting>();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->room, "Held");
  EXPECT_EQ(waiting->seat, 2u);

  // Taking the seat back also ends the offer, which the last check asks for again with the same
  // identity.
  RawPeer back = comeBack({}, identityToken("bob"));
  ASSERT_TRUE(back.last<RoomJoined>());
  EXPECT_EQ(back.last<RoomJoined>()->yourNumber, 2u);
  EXPECT_FALSE(onMaster(identityToken("bob")).last<SeatWaiting>()) << "taken: nothing waits any more";
}

// While an identity's seat in a match is played or held, it gets no seat in another room: it is
// told why, and offered the held seat; once it leaves that match on purpose, it plays anew.
TEST_F(HeldSeatsRoom, AnIdentitySeatedInAMatchGetsNoSecondRoomUntilItLeavesThatMatch) {
  seat({identityToken("ann"), identityToken("bob"), "", ""});
  // Bob's seat is now held while ann still plays hers. Both are refused another room, but only bob
  // has a seat waiting to be offered.
  room[1].c->disconnect();
  settle();
  const struct {
    std::string user;
    bool held;
  } players[] = {{"ann", false}, {"bob", true}};
  for (const auto& p : players) {
    RawPeer m = greetedPeer(h, "rooms");
    m.send(Identify{identityToken(p.user)});
    for (int k = 0; k < 3; ++k) {
      // Each request must bring its own refusal; an answer left from the one before would hide a
      // missing one.
      m.got.clear();
      if (k == 0) m.send(JoinRandom{});
      if (k == 1) m.send(CreateRoom{"Second", true, true, 4});
      if (k == 2) m.send(JoinRoom{"Held"});
      h.step();
      m.poll();
      const auto refused = m.last<OperationFailed>();
      ASSERT_TRUE(refused) << p.user << " request " << k;
      EXPECT_EQ(refused->code, static_cast<std::int32_t>(ErrorCode::SeatedElsewhere)) << p.user << " request " << k;
      EXPECT_FALSE(m.last<GoToRoom>());
      EXPECT_EQ(static_cast<bool>(m.last<SeatWaiting>()), p.held) << p.user << " request " << k;
    }
  }

  // Giving up before leaving is what frees ann. Without it her seat would be held like bob's and
  // the new room refused.
  room[0].send(GiveUpSeat{});
  room[0].c->disconnect();
  settle();
  RawPeer again = greetedPeer(h, "rooms");
  again.send(Identify{identityToken("ann")});
  again.send(CreateRoom{"Second", true, true, 4});
  h.step();
  again.poll();
  EXPECT_TRUE(again.last<GoToRoom>()) << "ann left her match: a new one is hers to play";
}

TEST_F(HeldSeatsRoom, TheMasterSaysWhenTheRoomIsGone) {
  RawPeer m = greetedPeer(h, "rooms");
  m.send(Rejoin{"Nowhere"});
  h.step();
  m.poll();
  ASSERT_TRUE(m.last<OperationFailed>());
  // The master answers this itself, so a game asking for a finished match is never sent on to a
  // game server.
  EXPECT_EQ(m.last<OperationFailed>()->code, static_cast<std::int32_t>(ErrorCode::RoomGone));
}

}  // namespace
}  // namespace party::test
