/*
 * Speaks to the room server in raw wire messages beside two ordinary clients, and checks that a
 * peer breaking the rules is refused, bounded or disconnected while the others play on. The
 * fixture seats the two clients first; raw() greets a connection and seat() takes it from the
 * master to the game server that holds their room. Nothing moves until h.step() runs, and a raw
 * peer sees its answers only after poll(), so the tests go send, step, poll. Time is counted in
 * steps, sixty to the second, which is how the waits for lapses and timeouts are sized.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

#include "platform/net/RoomCode.h"
#include "platform/net/wire/TickCodec.h"
#include "server/rooms/MemoryDirectory.h"
#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"
#include "tests/server/rooms/RawPeer.h"

namespace party::test {
namespace {

using namespace party::wire;

// Every test starts with the harness clients as players 1 and 2 of one room, which leaves two of
// its four seats free; the first raw peer seated becomes player 3.
struct ServerChecks : ::testing::Test {
  NetHarness h{2, probeScene};

  // The optional second argument is the address the server counts this peer under, which the
  // per-address limits depend on. The greeting has to go first, since a peer that sends anything
  // else before it is disconnected.
  RawPeer raw(const std::string& name, const std::string& from = {}) {
    RawPeer p{h.network().connect(name, from), {}};
    p.send(Hello{kProtocolVersion, "Raw"});
    h.step();
    p.poll();
    return p;
  }
  // Seats a raw peer in the room the harness clients are in; call through ASSERT_NO_FATAL_FAILURE.
  void seat(RawPeer& g) {
    // Seating takes two connections: the master answers with an address and a ticket, and the
    // ticket is then presented at that address. The first four characters of the address are cut
    // off because connect() takes the name without them.
    RawPeer m = raw("rooms");
    m.send(JoinRandom{});
    h.step();
    m.poll();
    const auto go = m.last<GoToRoom>();
    // A failed ASSERT returns from seat() alone, so a test that called it plainly would run on
    // with an unseated peer.
    ASSERT_TRUE(go) << "the master sends the peer to a room";
    g = raw(go->address.substr(4));
    g.send(EnterRoom{go->ticket});
    h.step();
    g.poll();
    ASSERT_TRUE(g.last<RoomJoined>());
  }
  void SetUp() override {
    ASSERT_TRUE(h.enterRoom(h[0]));
    ASSERT_TRUE(h.enterRoom(h[1]));
  }
};

// Builds one upstream tick by hand: the kind byte, a header with the send time, then a single
// entry holding one value for the given view. The view id is free, so a test can write to a view
// the sender does not own.
Bytes tickFor(std::uint32_t viewId, Value value, std::uint64_t sendMs) {
  Bytes b;
  Writer w(b);
  w.u8(static_cast<std::uint8_t>(Kind::TickUp));
  writeTickUpHeader(w, TickUpHeader{sendMs, 0, {}});
  writeEntry(w, viewId, std::vector<Value>{value});
  return b;
}

Bytes tickFor(std::uint32_t viewId, std::int32_t value, std::uint64_t sendMs) {
  return tickFor(viewId, Value::ofInt(value), sendMs);
}

// Counts probes on live objects of that name: the cast gives null for other components, which add
// 0. An object without a NetProbe is therefore not counted.
int clones(App& app, const std::string& name) {
  int n = 0;
  app.scene().forEachLive([&](Component& c) { n += dynamic_cast<NetProbe*>(&c) && c.object().name() == name; });
  return n;
}

// Player 3 tries five things on views that belong to others: two ticks, two spawns and a removal.
// Each must be refused without effect on player 2's scene, and the peer must stay connected, as
// the write to its own view at the end shows.
TEST_F(ServerChecks, TicksSpawnsAndRemovalsForAnotherPlayersViewsAreRefused) {
  SceneObject* avatar = h[0].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  const std::uint32_t avatarId = avatar->get<NetworkView>()->id();
  h.step(3);
  NetProbe& sceneReader = *h[1].app->scene().find("Manager2")->get<NetProbe>();
  NetProbe& avatarReader = *h[1].app->scene().find("Avatar(Clone)")->get<NetProbe>();
  // Both readers expect one Int, just what the forged ticks carry, so a count of zero cannot be
  // put down to a mismatch of types.
  sceneReader.expect = avatarReader.expect = {ValueType::Int};

  RawPeer intruder;  // player 3, not the master
  ASSERT_NO_FATAL_FAILURE(seat(intruder));
  // Taken after seating, so the rise of five checked below comes from the five messages that
  // follow.
  const auto refusedBefore = h.server().shard(0).stats().refused;
  for (std::uint32_t id : {1u, avatarId}) {
    const Bytes b = tickFor(id, 666, h.nowMs() + 5000);
    intruder.c->send(Channel::Ticks, b);
  }
  intruder.send(Spawn{avatarId, "Avatar", {0, 0, 0}, {1, 0, 0, 0}});  // someone else's id
  intruder.send(Spawn{1001, "Avatar", {0, 0, 0}, {1, 0, 0, 0}});      // player 1's range
  intruder.send(Remove{avatarId});
  h.step(5);
  EXPECT_EQ(sceneReader.ticksRead, 0);
  EXPECT_EQ(avatarReader.ticksRead, 0);
  EXPECT_NE(h[1].app->scene().find("Avatar(Clone)"), nullptr) << "the removal was refused";
  EXPECT_GE(h.server().shard(0).stats().refused, refusedBefore + 5);
  intruder.poll();
  EXPECT_FALSE(intruder.ended()) << "refusals are not disconnects";

  // Its own view it may write.
  intruder.send(Spawn{3001, "Crate", {0, 0, 0}, {1, 0, 0, 0}});
  h.step(2);
  NetProbe& crate = *h[1].app->scene().find("Crate(Clone)")->get<NetProbe>();
  crate.expect = {ValueType::Int};
  const Bytes b = tickFor(3001, 42, h.nowMs() + 5000);
  intruder.c->send(Channel::Ticks, b);
  h.step(3);  // the server holds a lone tick for a moment, waiting for the room's others
  EXPECT_EQ(crate.lastRead, (std::vector<Value>{Value::ofInt(42)}));
}

TEST_F(ServerChecks, AMembersSpawnFloodStopsAtItsCap) {
  RawPeer flooder;
  ASSERT_NO_FATAL_FAILURE(seat(flooder));
  // View ids come in blocks by player number, so this is the first id player 3 may use. The flood
  // stays inside its own block, and the cap on objects is the only rule it meets.
  const std::uint32_t first = 3 * kViewsPerPlayer + 1;
  for (std::uint32_t k = 0; k < 100; ++k) flooder.send(Spawn{first + k, "Crate", {0, 0, 0}, {1, 0, 0, 0}});
  h.step(5);
  // The cap is read from the default Limits and has to lie below the hundred spawns sent for the
  // flood to reach it.
  EXPECT_EQ(clones(*h[1].app, "Crate(Clone)"), static_cast<int>(rooms::Limits{}.objectsPerMember));
  flooder.poll();
  EXPECT_FALSE(flooder.ended());
  const auto refusal = flooder.last<OperationFailed>();
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->message.find("too many objects"), std::string::npos) << refusal->message;

  // A removal makes room for one more.
  flooder.send(Remove{first});
  // The flood used first to first + 99, so first + 200 is an id that has not been tried yet.
  flooder.send(Spawn{first + 200, "Crate", {0, 0, 0}, {1, 0, 0, 0}});
  h.step(5);
  EXPECT_NE(h[1].app->scene().find("Crate(Clone)"), nullptr);
  EXPECT_EQ(clones(*h[1].app, "Crate(Clone)"), static_cast<int>(rooms::Limits{}.objectsPerMember));
}

TEST_F(ServerChecks, TicksWithNonFiniteFloatsAreDroppedWhole) {
  RawPeer sender;
  ASSERT_NO_FATAL_FAILURE(seat(sender));
  sender.send(Spawn{3001, "Crate", {0, 0, 0}, {1, 0, 0, 0}});
  h.step(2);
  NetProbe& crate = *h[1].app->scene().find("Crate(Clone)")->get<NetProbe>();
  crate.expect = {ValueType::Float};
  const float inf = std::numeric_limits<float>::infinity();
  // NaN and both infinities go in separate ticks with steps between them, so one that got through
  // would show in ticksRead and not be hidden behind the next.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
    sender.c->send(Channel::Ticks, tickFor(3001, Value::ofFloat(bad), h.nowMs() + 5000));
    h.step(3);
  }
  EXPECT_EQ(crate.ticksRead, 0);
  // A finite value from the same sender to the same view arrives, which shows that the silence
  // above came from the values and that the sender kept its connection.
  sender.c->send(Channel::Ticks, tickFor(3001, Value::ofFloat(2.5f), h.nowMs() + 5000));
  h.step(3);
  EXPECT_EQ(crate.lastRead, (std::vector<Value>{Value::ofFloat(2.5f)}));
}

TEST_F(ServerChecks, ASeatSquatterHoldsFewReservationsAndThoseLapseSoon) {
  // Tallies a peer's answers as {seats granted, refusals for holding too many}. decode gives
  // nothing for a message of another kind, so one message adds to at most one of the two.
  auto answers = [](RawPeer& p) {
    std::pair<int, int> placedAndRefusedForShare;
    for (const NetEvent& e : p.got) {
      if (e.type != NetEvent::Type::Received) continue;
      placedAndRefusedForShare.first += decode<GoToRoom>(e.data).has_value();
      if (auto f = decode<OperationFailed>(e.data))
        placedAndRefusedForShare.second += f->message.starts_with("too many seats");
    }
    return placedAndRefusedForShare;
  };
  RawPeer namer = raw("rooms");
  // Ten creates go out before a single step, so none of the reservations can lapse in between:
  // three are granted and seven refused. The two false flags keep these rooms away from the random
  // joins below.
  for (int k = 0; k < 10; ++k) namer.send(CreateRoom{"Room" + std::to_string(k), false, false, 4});
  h.step();
  namer.poll();
  EXPECT_EQ(answers(namer), std::make_pair(3, 7)) << "names held by one peer are bounded";

  RawPeer squatter = raw("rooms");
  for (int k = 0; k < 10; ++k) squatter.send(JoinRandom{});
  h.step();
  squatter.poll();
  // Here the room is the limit and not the peer's share: four seats less two players leaves two,
  // though one peer may hold three reservations.
  EXPECT_EQ(answers(squatter).first, 2) << "the room of two had two free seats";

  RawPeer honest = raw("rooms");
  honest.send(JoinRandom{});
  h.step();
  honest.poll();
  EXPECT_FALSE(honest.last<GoToRoom>()) << "both seats are reserved for now";
  // Turns the ticket's lifetime into steps at sixty a second, so 10000 ms would be 600 steps; the
  // ten extra carry the clock past the end.
  h.step(static_cast<int>(rooms::Limits{}.ticketTtlMs * 60 / 1000) + 10);
  honest.send(JoinRandom{});
  h.step();
  honest.poll();
  EXPECT_TRUE(honest.last<GoToRoom>()) << "the squatter's reservations lapsed";
}

// Room codes were swept by reconnecting after every tenth wrong name, and from many addresses.
TEST_F(ServerChecks, WrongRoomNamesAreCountedPerAddressAndForTheWholeMaster) {
  const rooms::Limits limits;
  // A fixed seed draws the same codes on every run.
  std::mt19937_64 rng(5);
  std::map<std::string, int> answers;  // "gone", "busy" (the master's budget is spent), "dropped"
  // Tries one drawn name on a new connection and counts the outcome. The disconnect is looked at
  // first, so a peer that was dropped counts as dropped whatever message came before. An outcome
  // of no known sort is not counted, and the totals below would then fall short.
  const auto guess = [&](const std::string& from) {
    RawPeer p = raw("rooms", from);
    p.send(JoinRoom{drawRoomCode(rng)});
    h.step();
    p.poll();
    const auto f = p.last<OperationFailed>();
    if (p.ended() == DisconnectCause::RateLimited)
      ++answers["dropped"];
    else if (f && f->code == static_cast<std::int32_t>(ErrorCode::RoomGone))
      ++answers["gone"];
    else if (f && f->code == static_cast<std::int32_t>(ErrorCode::NotAllowed))
      ++answers["busy"];
  };
  // One address, a new connection for each name: its tenth is its last.
  for (int k = 0; k < 12; ++k) guess("10.0.0.1");
  // With a limit of ten, twelve guesses give ten plain answers and two drops.
  EXPECT_EQ(answers["gone"], static_cast<int>(limits.wrongNamesPerMinute));
  EXPECT_EQ(answers["dropped"], 12 - static_cast<int>(limits.wrongNamesPerMinute)) << "reconnecting starts no fresh share";

  // Sixteen more addresses: together they reach the master's budget long before their own.
  answers.clear();
  // Six rounds over sixteen addresses make 96 guesses but only six for each address, below its own
  // limit of ten, so a drop here would be wrong.
  for (int round = 0; round < 6; ++round)
    for (int a = 0; a < 16; ++a) guess("10.0.1." + std::to_string(a));
  // The first address has already spent ten of the master's budget. Each guess takes two steps,
  // one in raw() and one here, so all 108 take 216 steps or 3.6 s, in which a little of the budget
  // returns.
  const int left = static_cast<int>(limits.wrongNamesPerMinuteInAll - limits.wrongNamesPerMinute);
  EXPECT_GE(answers["gone"], left);
  EXPECT_LE(answers["gone"], left + 4) << "a few refilled in the 3.6 s the guesses took";
  EXPECT_EQ(answers["busy"], 96 - answers["gone"]);
  EXPECT_EQ(answers["dropped"], 0);

  // The master's budget comes back within a minute, for everyone.
  h.step(61 * 60);
  const int before = answers["gone"];
  guess("10.0.1.0");
  EXPECT_EQ(answers["gone"], before + 1);
}

TEST_F(ServerChecks, OneAddressHoldsFewReservationsHoweverManyConnectionsItOpens) {
  const rooms::Limits limits;
  int named = 0;
  // Clearing the events matters: last() would otherwise find the GoToRoom of an earlier request
  // and report a refused one as placed.
  const auto placed = [](RawPeer& p) {
    p.poll();
    const bool yes = p.last<GoToRoom>().has_value();
    p.got.clear();
    return yes;
  };
  const auto create = [&](RawPeer& p) {
    // The counter gives each room a new name, so no request fails because its name is taken.
    p.send(CreateRoom{"Held" + std::to_string(named++), false, false, 4});
    h.step();
    return placed(p);
  };
  std::vector<RawPeer> mine;
  std::uint32_t held = 0;
  // The division rounds down, and the extra connection makes the tries exceed the share in any
  // case: with 12 per address and 3 per peer, five connections make 15 tries, of which 12 may
  // succeed.
  for (std::uint32_t k = 0; k < limits.reservationsPerAddress / limits.reservationsPerPeer + 1; ++k) {
    mine.push_back(raw("rooms", "10.0.0.1"));
    for (std::uint32_t r = 0; r < limits.reservationsPerPeer; ++r) held += create(mine.back());
  }
  EXPECT_EQ(held, limits.reservationsPerAddress) << "the address's share, spread over its connections";
  RawPeer again = raw("rooms", "10.0.0.1");
  EXPECT_FALSE(create(again)) << "a new connection from it gets no fresh share";
  RawPeer other = raw("rooms", "10.0.0.2");
  EXPECT_TRUE(create(other)) << "another address has its own";

  h.step(static_cast<int>(limits.ticketTtlMs * 60 / 1000) + 10);
  // The connection that was refused before is used again, so a refusal for the address's share
  // does not end it.
  EXPECT_TRUE(create(again)) << "the share comes back as reservations lapse";
}

TEST_F(ServerChecks, MalformedPacketsDropTheSenderAndTheOthersGoOn) {
  NetProbe& writer = *h[0].app->scene().find("Manager2")->get<NetProbe>();
  NetProbe& reader = *h[1].app->scene().find("Manager2")->get<NetProbe>();
  writer.toWrite = {Value::ofInt(1)};
  reader.expect = {ValueType::Int};
  // Each entry breaks one rule. In the last, the length byte 5 matches the five bytes after it, so
  // only 0xc0, a byte that valid UTF-8 does not contain, is at fault.
  const std::vector<Bytes> hostile{
      {},                                                                              // empty
      {0xff, 1, 2, 3},                                                                 // unknown kind
      {static_cast<std::uint8_t>(Kind::Spawn)},                                        // truncated
      encode(Welcome{}),                                                               // a server's message
      Bytes(3000, static_cast<std::uint8_t>(Kind::SetNickname)),                       // oversized
      {static_cast<std::uint8_t>(Kind::SetNickname), 0x05, 'a', 0xc0, 'b', 'c', 'd'},  // bad UTF-8
  };
  for (const Bytes& bad : hostile) {
    // Six peers pass through a room with two free seats, so this also needs each dropped peer to
    // give its seat back before the next arrives.
    RawPeer p;
    ASSERT_NO_FATAL_FAILURE(seat(p));
    p.c->send(Channel::Reliable, bad);
    h.step();
    p.poll();
    EXPECT_EQ(p.ended(), DisconnectCause::ProtocolError) << "packet of " << bad.size() << " bytes";
  }
  // Connects without raw(), which would have sent the greeting.
  RawPeer early{h.network().connect("rooms/0"), {}};
  early.send(JoinLobby{});
  h.step();
  early.poll();
  EXPECT_EQ(early.ended(), DisconnectCause::ProtocolError) << "speaking before the greeting";

  const int before = reader.ticksRead;
  h.step(30);
  EXPECT_GT(reader.ticksRead, before + 5) << "the room still works";
  EXPECT_EQ(h[0].net->playerCount(), 2);
}

TEST_F(ServerChecks, AFloodIsCutOffWithAClearReason) {
  RawPeer p;
  ASSERT_NO_FATAL_FAILURE(seat(p));
  // Each message is valid by itself and all 400 go out before one step, so only their rate can end
  // the connection.
  for (int i = 0; i < 400; ++i) p.send(SetNickname{"n" + std::to_string(i)});
  h.step();
  p.poll();
  EXPECT_EQ(p.ended(), DisconnectCause::RateLimited);
  EXPECT_TRUE(h.stepUntil([&] { return h[0].recorder.saw("left:3"); }, 10));
}

TEST_F(ServerChecks, APeerThatStopsAnsweringIsDroppedWithItsObjects) {
  h[1].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  h.step(3);
  ASSERT_NE(h[0].app->scene().find("Avatar(Clone)"), nullptr);
  // Only client 0 is stepped, so client 1 falls silent while its connection stays open. Nine
  // seconds lie within the timeout and the two more below go past it.
  h.stepOnly({0}, 60 * 9);
  EXPECT_FALSE(h[0].recorder.saw("left:2")) << "not yet: the timeout is ten seconds";
  h.stepOnly({0}, 60 * 2);
  EXPECT_TRUE(h[0].recorder.saw("left:2"));
  EXPECT_EQ(h[0].app->scene().find("Avatar(Clone)"), nullptr);
  EXPECT_GE(h.server().shard(0).stats().dropped, 1u);
}

TEST_F(ServerChecks, AGuessedTicketCostsTheGuesserItsConnection) {
  RawPeer m = raw("rooms");
  m.send(JoinRandom{});
  h.step();
  m.poll();
  const auto go = m.last<GoToRoom>();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->ticket.size(), kTicketLength);
  EXPECT_EQ(go->ticket.find_first_not_of("0123456789abcdef"), std::string::npos);
  RawPeer thief = raw(go->address.substr(4));
  std::string guess = go->ticket;
  // Changes the last digit to one that surely differs: 0 becomes 1, anything else becomes 0.
  // Length, alphabet and address stay right, so the value alone is what the server rejects.
  guess.back() = guess.back() == '0' ? '1' : '0';
  thief.send(EnterRoom{guess});
  h.step();
  thief.poll();
  EXPECT_EQ(thief.ended(), DisconnectCause::ProtocolError);
  EXPECT_FALSE(thief.last<RoomJoined>());
}

// A line so slow that the reservation lapses before the player arrives: it still sits where a seat
// is free, and where none is it is told so and keeps its connection to look again.
TEST_F(ServerChecks, ALateTicketStillSeatsItsPlayerAndOneWhoseSeatWentIsNotDropped) {
  const auto placed = [&] {
    RawPeer m = raw("rooms");
    m.send(JoinRandom{});
    h.step();
    m.poll();
    return m.last<GoToRoom>();
  };
  // The two are placed one after the other and each keeps its reservation, so together they take
  // both free seats.
  const auto late = placed(), lost = placed();  // the room's last two seats
  ASSERT_TRUE(late && lost);
  h.step(static_cast<int>(rooms::Limits{}.ticketTtlMs * 60 / 1000) + 10);
  // With both reservations lapsed, this peer takes one of the two seats. The first late ticket
  // then gets the other, and the second finds four players seated.
  RawPeer taker;
  ASSERT_NO_FATAL_FAILURE(seat(taker));
  const auto enter = [&](const GoToRoom& go) {
    RawPeer g = raw(go.address.substr(4));
    g.send(EnterRoom{go.ticket});
    h.step();
    g.poll();
    return g;
  };
  RawPeer slow = enter(*late);
  EXPECT_TRUE(slow.last<RoomJoined>()) << "its seat was still free";
  RawPeer slower = enter(*lost);
  EXPECT_FALSE(slower.last<RoomJoined>());
  const auto refused = slower.last<OperationFailed>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, static_cast<std::int32_t>(ErrorCode::RoomFull)) << refused->message;
  EXPECT_FALSE(slower.ended()) << "a late player is no guesser";
}

TEST(SeatTickets, TwoDirectoriesStartedAlikeNeverShareATicket) {
  // Seed, shard, room name, options and time are all alike, so any difference between the tickets
  // must come from somewhere else.
  rooms::MemoryDirectory a(1), b(1);
  a.addShard(":1");
  b.addShard(":1");
  const rooms::RoomOptions o;
  const auto ta = a.placeCreate("Room1", o, 0, 1000), tb = b.placeCreate("Room1", o, 0, 1000);
  ASSERT_TRUE(ta.value && tb.value);
  EXPECT_NE(ta.value->ticket.id, tb.value->ticket.id) << "tickets do not follow the directory's seed";
}

TEST_F(ServerChecks, AnotherProtocolVersionIsTurnedAway) {
  // Built by hand because raw() greets with the current version.
  RawPeer p{h.network().connect("rooms"), {}};
  p.send(Hello{kProtocolVersion + 1, "Future"});
  h.step();
  p.poll();
  EXPECT_EQ(p.ended(), DisconnectCause::VersionMismatch);
}

}  // namespace
}  // namespace party::test
