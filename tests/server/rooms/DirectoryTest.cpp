// The room directory's rules, the same for the in-memory form and the one on Redis; then what only
// a directory shared by several processes must also get right.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/rooms/GameServer.h"
#include "server/rooms/MemoryDirectory.h"
#include "server/rooms/RedisDirectory.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/SignedSeats.h"
#include "server/tickets/Crypto.h"
#include "tests/server/rooms/Processes.h"

namespace party::test {
namespace {

using namespace std::chrono_literals;
using rooms::Directory;
using rooms::Outcome;
using rooms::RoomOptions;
using rooms::Ticket;
using wire::ErrorCode;

// Polls every 5 ms on the calling thread. The condition is asked once more after the loop, so it
// runs again even after it has held: it must stay true once met and tolerate an extra call, as the
// deliver() pump in redeem does.
bool waitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!cond() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  // Asking again here gives a condition met during the last sleep its chance, though the limit has
  // passed.
  return cond();
}

// Each directory made here signs with the same seat key, so a ticket issued through one can be
// checked by another. The defaults suit tests that never wait for a lapse; SharedDirectory passes
// shorter times.
std::unique_ptr<rooms::RedisDirectory> redisDirectory(const PrivateRedis& redis, std::uint64_t seed, int beatMs = 1000,
                                                      int lapseMs = 3000) {
  rooms::RedisDirectoryOptions o;
  o.address = rooms::parseRedisUrl(redis.url()).value();
  o.seed = seed;
  o.beatMs = beatMs;
  o.lapseMs = lapseMs;
  o.seatKey = rooms::seatKeyFrom("the match key of the room servers under test");
  return std::make_unique<rooms::RedisDirectory>(o);
}

// The database may be left out and is then 0, while the host and the port must both be there.
TEST(SharedSetup, RedisUrlsNeedHostAndPortAndMayNameADatabase) {
  const auto full = rooms::parseRedisUrl("redis://10.0.0.5:6380/2");
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full.value().host, "10.0.0.5");
  EXPECT_EQ(full.value().port, 6380);
  EXPECT_EQ(full.value().db, 2);
  EXPECT_EQ(rooms::parseRedisUrl("redis://cache.example.org:6379").value().db, 0);
  // Each entry breaks one rule: no scheme, no port, no host, port 0, a port one past 65535, a
  // slash with no number after it, a database or a port that is not a number, and another scheme.
  for (const char* bad : {"10.0.0.5:6379", "redis://10.0.0.5", "redis://:6379", "redis://h:0", "redis://h:65536",
                          "redis://h:6379/", "redis://h:6379/x", "redis://h:63x9", "http://h:6379"}) {
    const auto parsed = rooms::parseRedisUrl(bad);
    ASSERT_FALSE(parsed) << bad;
    // The error has to show the expected form, so whoever mistyped the option can correct it from
    // the message alone.
    EXPECT_NE(parsed.error().find("redis://HOST:PORT[/DB]"), std::string::npos) << parsed.error();
  }
}

TEST(SharedSetup, ARoomServiceWithABadUrlNoAddressOthersReachOrNoKeysDoesNotStart) {
  const struct {
    const char* bind;
    const char* directory;
    const char* says;
  } cases[] = {
      {"127.0.0.1", "redis:/127.0.0.1:6379", "--directory"},
      {"0.0.0.0", "redis://127.0.0.1:6379", "--advertise"},
      {"127.0.0.1", "redis://127.0.0.1:6379", "keys file"},  // no key to sign seat tickets with
  };
  for (const auto& c : cases) {
    rooms::RoomService service;
    rooms::RoomServiceOptions o;
    o.bind = c.bind;
    o.port = 0;
    o.directory = c.directory;
    const Status started = service.start(o);
    ASSERT_FALSE(started) << c.directory;
    EXPECT_NE(started.error().find(c.says), std::string::npos) << started.error();
  }
}

// The game-server side of a directory, waited for as a game server would.
Outcome<Ticket> redeem(Directory& d, const std::string& ticket, int shard) {
  // Empty until the callback has run, which keeps "no answer yet" apart from a refusal. After two
  // seconds without an answer the caller gets Unavailable.
  std::optional<Outcome<Ticket>> got;
  d.redeem(ticket, shard, [&](Outcome<Ticket> r) { got = std::move(r); });
  waitFor(
      [&] {
        // Answers are handed over on this thread by deliver(), so the wait has to keep calling it;
        // sleeping alone would never fill got.
        d.deliver(shard);
        return got.has_value();
      },
      2s);
  return got ? *got : Outcome<Ticket>::refused(ErrorCode::Unavailable, "no answer");
}

// A game server's change, waited for until it is in.
void publish(Directory& d, const std::string& room, int shard, RoomOptions o, std::uint32_t players) {
  // The player count is the room's new total and not a change to it: publishing 1 and then 0 says
  // the room has emptied.
  d.update(room, shard, o, players);
  // The Redis form is flushed so that the next check sees the change. For the in-memory form the
  // cast gives null and there is nothing to wait for.
  if (auto* shared = dynamic_cast<rooms::RedisDirectory*>(&d)) shared->flush();
}

// Runs every rule below against both forms through the Directory interface. The parameter,
// "memory" or "redis", matters only in SetUp and outlive; the tests themselves never ask which
// form they have.
class DirectoryRules : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "memory") {
      d_ = std::make_unique<rooms::MemoryDirectory>(3);
    } else {
      // A skip in SetUp also skips the test body, so a machine without redis-server still runs the
      // in-memory half.
      if (!PrivateRedis::installed()) GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server)";
      ASSERT_TRUE(redis_.start());
      auto d = redisDirectory(redis_, 3);
      // The directory is not usable the moment it is constructed; placing a room before it is
      // available would be refused as Unavailable.
      ASSERT_TRUE(waitFor([&] { return d->available(); }, 2s));
      d_ = std::move(d);
    }
    // Two game servers, so that a ticket can be shown to the wrong one. The tests reach the other
    // by 1 - shard, which relies on the ids being 0 and 1.
    shards_[0] = d_->addShard("127.0.0.1:7400");
    shards_[1] = d_->addShard("127.0.0.1:7401");
  }
  // A whole ticket lifetime goes by; on Redis, by its own clock, past the end of every ticket.
  void outlive() {
    if (GetParam() == "memory") {
      // One past the lifetime: a ticket placed at 1000 with a ttl of 300 runs to 1300, and the
      // clock moves to 1301. Later placements start from the new now_.
      d_->expire(now_ += ttl_ + 1);
      return;
    }
    // Finds the latest expiry among the outstanding promises of all rooms, then waits until the
    // clock of Redis has passed it. The test's own clock plays no part.
    std::uint64_t last = 0;
    for (const std::string& key : redis_.keys("party:seats:*")) last = std::max(last, redis_.lastScore(key));
    // Without this, a test with no ticket out would have a last of 0, wait for nothing and pass
    // without proving anything.
    ASSERT_GT(last, 0u) << "tickets to outlive";
    ASSERT_TRUE(waitFor([&] { return redis_.nowMs() > last; }, 10s));
  }
  Outcome<rooms::Placement> create(const std::string& name, RoomOptions o = {}) {
    return d_->placeCreate(name, o, now_, ttl_);
  }
  Outcome<rooms::Placement> random() { return d_->placeRandom(now_, ttl_); }
  // A room made and entered by its creator.
  int opened(const std::string& name, RoomOptions o = {}) {
    const auto c = create(name, o);
    // The function returns a value, so a fatal ASSERT cannot be used here; the check is recorded
    // and 0 returned before the missing placement could be read.
    EXPECT_TRUE(c.value) << c.reason;
    if (!c.value) return 0;
    EXPECT_TRUE(redeem(*d_, c.value->ticket.id, c.value->ticket.shard).value);
    // Redeeming alone does not open the room to others. Only the published count of 1 makes it one
    // that joiners can be sent to.
    publish(*d_, name, c.value->ticket.shard, o, 1);
    return c.value->ticket.shard;
  }

  // Declared before d_ and so destroyed after it: the directory shuts down while its Redis is
  // still running.
  PrivateRedis redis_;
  std::unique_ptr<Directory> d_;
  int shards_[2] = {0, 0};
  std::uint64_t now_ = 1000, ttl_ = 300;
};

// Follows one name through its life: promised, entered, joined, emptied, free again, and at last
// freed by a ticket nobody used. Each step depends on the state the one before left behind.
TEST_P(DirectoryRules, SeatsAndNamesComeBackWhenRoomsEmptyOrTicketsExpire) {
  const auto created = create("Room1");
  ASSERT_TRUE(created.value) << created.reason;
  const int shard = created.value->ticket.shard;
  EXPECT_EQ(create("Room1").code, ErrorCode::NameTaken) << "taken while its creation is under way";
  EXPECT_EQ(random().code, ErrorCode::NoRoomAvailable) << "a room nobody is in yet takes no joiners";
  // The refusal must not use the ticket up, since the next line redeems it at the right server.
  EXPECT_FALSE(redeem(*d_, created.value->ticket.id, 1 - shard).value) << "a ticket is for its game server only";
  const auto entered = redeem(*d_, created.value->ticket.id, shard);
  ASSERT_TRUE(entered.value);
  EXPECT_TRUE(entered.value->create);
  EXPECT_EQ(entered.value->room, "Room1");
  EXPECT_EQ(redeem(*d_, created.value->ticket.id, shard).code, ErrorCode::NotAllowed) << "a ticket is good once";

  publish(*d_, "Room1", shard, {}, 1);
  const auto joining = random();
  ASSERT_TRUE(joining.value) << joining.reason;
  EXPECT_EQ(joining.value->ticket.room, "Room1");
  EXPECT_EQ(joining.value->address, created.value->address);
  publish(*d_, "Room1", shard, {}, 0);  // everyone left before the joiner arrived
  EXPECT_TRUE(redeem(*d_, joining.value->ticket.id, shard).value) << "the game server finds the room gone";
  // The joiner's redeemed ticket still stood for a player on the way in; this second count of 0
  // settles it, and only then is the name expected to be free.
  publish(*d_, "Room1", shard, {}, 0);
  EXPECT_TRUE(create("Room1").value) << "the name is free again";
  outlive();
  // The create two lines up was never redeemed, so the name was held by its ticket alone and goes
  // free when that lapses.
  EXPECT_TRUE(create("Room1").value) << "an unused create ticket frees the name";
}

// A player going back to its kept seat is sent to the game server holding its room, closed or not,
// while anyone is in it.
TEST_P(DirectoryRules, AKeptSeatsRoomIsFoundClosedOrOpenWhilePlayersAreIn) {
  const int shard = opened("Kept");
  // Which of the two servers gets a room is the directory's choice, so the expected address is
  // worked out from the shard it reported.
  const std::string address = shard == shards_[0] ? "127.0.0.1:7400" : "127.0.0.1:7401";
  const auto open = d_->locate("Kept");
  ASSERT_TRUE(open.value) << open.reason;
  EXPECT_EQ(*open.value, address);
  // The options are, in order, whether random joins may see the room, whether it is open, and how
  // many players it takes.
  publish(*d_, "Kept", shard, {true, false, 4}, 3);  // closed: its match has begun
  const auto closed = d_->locate("Kept");
  ASSERT_TRUE(closed.value) << closed.reason;
  EXPECT_EQ(*closed.value, address);
  publish(*d_, "Kept", shard, {true, false, 4}, 0);
  EXPECT_EQ(d_->locate("Kept").code, ErrorCode::RoomGone) << "everyone has left";
  EXPECT_EQ(d_->locate("Nowhere").code, ErrorCode::RoomGone);
}

// Game servers say which identity sits where; the master finds it while the room has players.
TEST_P(DirectoryRules, AnIdentitysSeatIsFoundWhileItsRoomHasPlayers) {
  const int shard = opened("Kept");
  const std::string address = shard == shards_[0] ? "127.0.0.1:7400" : "127.0.0.1:7401";
  // The arguments are the identity, its room, its seat number and whether the seat is being held
  // for an absent player.
  d_->seatUser("ann", "Kept", 3, false);
  d_->seatUser("bob", "Kept", 2, true);
  publish(*d_, "Kept", shard, {true, false, 4}, 2);  // and waits for both to be in
  const auto ann = d_->seatOf("ann"), bob = d_->seatOf("bob");
  ASSERT_TRUE(ann.value) << ann.reason;
  ASSERT_TRUE(bob.value) << bob.reason;
  EXPECT_EQ(ann.value->room, "Kept");
  EXPECT_EQ(ann.value->address, address);
  EXPECT_EQ(ann.value->seat, 3u);
  EXPECT_FALSE(ann.value->held);
  EXPECT_EQ(bob.value->seat, 2u);
  EXPECT_TRUE(bob.value->held);
  EXPECT_EQ(d_->seatOf("eve").code, ErrorCode::RoomGone);

  d_->unseatUser("ann", "Other");  // another room's news leaves her seat here
  d_->unseatUser("bob", "Kept");
  publish(*d_, "Kept", shard, {true, false, 4}, 1);
  EXPECT_TRUE(d_->seatOf("ann").value);
  EXPECT_EQ(d_->seatOf("bob").code, ErrorCode::RoomGone);
  // Ann is never unseated here. Her entry stops counting because the room has no players, so a
  // seat left on record cannot send her to an empty room.
  publish(*d_, "Kept", shard, {true, false, 4}, 0);
  EXPECT_EQ(d_->seatOf("ann").code, ErrorCode::RoomGone) << "everyone has left: no match waits";
}

TEST_P(DirectoryRules, RandomJoinsOnlyWherePlayersMaySit) {
  opened("Pair", {true, true, 2});
  // The creator and this promise fill both seats of Pair, and it stays full for the rest of the
  // test as the ticket is neither redeemed nor outlived.
  ASSERT_TRUE(random().value);
  EXPECT_EQ(random().code, ErrorCode::NoRoomAvailable) << "a promised seat counts as taken";

  const RoomOptions closed{true, false, 4}, hidden{false, true, 4};
  const int closedShard = opened("Closed", closed);
  opened("Hidden", hidden);
  EXPECT_EQ(random().code, ErrorCode::NoRoomAvailable) << "neither a closed nor a hidden room takes joiners";
  publish(*d_, "Closed", closedShard, {}, 1);  // its master client opened it again
  // Pair is full and Hidden is not shown, so the reopened room is the only possible answer and the
  // check does not hang on chance.
  const auto joining = random();
  ASSERT_TRUE(joining.value);
  EXPECT_EQ(joining.value->ticket.room, "Closed");
}

// Every room that has a seat is as likely as another, rooms full of promises among them or not.
TEST_P(DirectoryRules, ARandomJoinPicksEveryRoomWithASeatAlike) {
  // With 600 joins over 6 rooms each room expects 100. The variance is 600 x 1/6 x 5/6, about 83,
  // so one standard deviation is about 9.1 and five of them about 45, the tolerance used at the
  // end.
  constexpr int kRooms = 6, kJoins = 600;
  for (int r = 0; r < kRooms; ++r) opened("Even" + std::to_string(r));
  opened("Promised", {true, true, 2});
  // The minute is meant to outlast the whole loop; if this promise lapsed midway, the room would
  // gain a free seat and be picked.
  ASSERT_TRUE(d_->placeNamed("Promised", now_, 60000).value) << "its last seat is promised for a minute";
  std::map<std::string, int> picked;
  for (int k = 0; k < kJoins; ++k) {
    const auto p = random();
    ASSERT_TRUE(p.value) << p.reason;
    ++picked[p.value->ticket.room];
    // The seat goes back before the next join: the joiner enters and leaves.
    const int shard = p.value->address == "127.0.0.1:7401" ? shards_[1] : shards_[0];
    ASSERT_TRUE(redeem(*d_, p.value->ticket.id, shard).value);
    // Back to one player and no promise, so every draw is made from the same state. Otherwise the
    // rooms would fill up and the later draws would be skewed.
    publish(*d_, p.value->ticket.room, shard, {}, 1);
  }
  EXPECT_EQ(picked.count("Promised"), 0u);
  // A room never picked would be missing from the map, and the loop below would not notice it.
  ASSERT_EQ(picked.size(), static_cast<std::size_t>(kRooms));
  // 100 expected each; 5 standard deviations (about 45) either way.
  for (const auto& [room, n] : picked) EXPECT_NEAR(n, kJoins / kRooms, 45) << room;
}

// A player whose handshake outlasted its reservation still sits where nobody took the seat; only
// a ticket never issued reads as a guess.
TEST_P(DirectoryRules, ALapsedTicketSeatsItsPlayerWhereTheSeatIsStillFree) {
  // Mine is hidden so that no random join can land there: each random() in this test speaks of
  // Pair alone.
  const RoomOptions pair{true, true, 2}, hidden{false, true, 4};
  const int shard = opened("Pair", pair);
  const auto late = random();
  ASSERT_TRUE(late.value) << late.reason;
  // The local variable takes the name of the fixture's method, which is why the method is called
  // through this-> from here on.
  const auto create = this->create("Mine", hidden);
  ASSERT_TRUE(create.value) << create.reason;
  EXPECT_EQ(random().code, ErrorCode::NoRoomAvailable) << "the seat is promised";
  outlive();
  // The ticket has lapsed, but one of the two seats is still empty, so its player is let in.
  const auto seated = redeem(*d_, late.value->ticket.id, shard);
  ASSERT_TRUE(seated.value) << seated.reason;
  EXPECT_EQ(seated.value->room, "Pair");
  publish(*d_, "Pair", shard, pair, 2);
  const auto made = redeem(*d_, create.value->ticket.id, create.value->ticket.shard);
  ASSERT_TRUE(made.value) << made.reason;
  EXPECT_TRUE(made.value->create);
  publish(*d_, "Mine", create.value->ticket.shard, hidden, 1);
  EXPECT_EQ(this->create("Mine").code, ErrorCode::NameTaken) << "the late creator holds its name";
  EXPECT_EQ(random().code, ErrorCode::NoRoomAvailable) << "Pair is full";

  publish(*d_, "Pair", shard, pair, 1);  // one of the two left
  const auto lost = random();
  ASSERT_TRUE(lost.value) << lost.reason;
  outlive();
  // Takes the seat that the lapsed ticket had promised. Once this player is in and published, Pair
  // has two of two and the late one finds no place.
  const auto taker = random();
  ASSERT_TRUE(taker.value) << "the lapsed seat is free again";
  ASSERT_TRUE(redeem(*d_, taker.value->ticket.id, shard).value);
  publish(*d_, "Pair", shard, pair, 2);
  const auto refused = redeem(*d_, lost.value->ticket.id, shard);
  EXPECT_EQ(refused.code, ErrorCode::RoomFull) << "its seat went to another: " << refused.reason;
  // It has the length of a ticket but was never handed out, so the answer is NotAllowed and not
  // the RoomFull given to a real ticket that came too late.
  EXPECT_EQ(redeem(*d_, std::string(wire::kTicketLength, 'a'), shard).code, ErrorCode::NotAllowed) << "never issued";
}

INSTANTIATE_TEST_SUITE_P(Forms, DirectoryRules, ::testing::Values("memory", "redis"),
                         [](const auto& p) { return p.param; });

// Two processes' directories on one Redis.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateRedis::installed()) GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server)";
    ASSERT_TRUE(redis_.start());
    for (int k = 0; k < 2; ++k) {
      // Short beat and lapse times, and a different seed for each of the two directories.
      d_[k] = redisDirectory(redis_, 10 + k, 100, 500);
      // Each directory registers a single game server, so the shard is 0 in both; the port, 7500
      // or 7501, tells the processes apart.
      d_[k]->addShard("127.0.0.1:" + std::to_string(7500 + k));
      ASSERT_TRUE(waitFor([&] { return d_[k]->available(); }, 2s));
    }
  }
  // A room on process k with its creator in it.
  void opened(int k, const std::string& name) {
    // The time passed is 0 throughout this fixture, as lifetimes run on the clock of Redis. The
    // room must land on process k itself, since its ticket is redeemed there on the next line.
    const auto c = d_[k]->placeCreate(name, {}, 0, 10000);
    ASSERT_TRUE(c.value) << c.reason;
    ASSERT_TRUE(redeem(*d_[k], c.value->ticket.id, 0).value);
    publish(*d_[k], name, 0, {}, 1);
  }

  PrivateRedis redis_;
  std::unique_ptr<rooms::RedisDirectory> d_[2];
};

// Five rooms with three free seats each make 15 promises to give. Eight threads ask 80 times in
// all, so every seat gets asked for and any promise beyond the third in a room would show.
TEST_F(SharedDirectory, RacingMastersNeverPromiseAFifthSeatOrOneNameTwice) {
  for (int r = 0; r < 5; ++r) opened(r % 2, "Race" + std::to_string(r));
  std::mutex mutex;
  std::map<std::string, int> promised;
  int sameName = 0;
  std::vector<std::thread> masters;
  for (int t = 0; t < 8; ++t)
    masters.emplace_back([&, t] {
      rooms::RedisDirectory& d = *d_[t % 2];
      for (int i = 0; i < 10; ++i) {
        const auto p = d.placeRandom(0, 10000);
        // All threads want the same name. The winner's ticket lasts ten seconds and is never
        // redeemed, so the name should stay taken throughout, and the empty room takes no random
        // joiner.
        const auto named = d.placeCreate("Same", {}, 0, 10000);
        // Locked only after both calls, so that the lock guards the tallies and does not line up
        // the calls meant to race.
        std::lock_guard lock(mutex);
        if (p.value) ++promised[p.value->ticket.room];
        sameName += named.value.has_value();
      }
    });
  for (auto& m : masters) m.join();
  EXPECT_EQ(promised.size(), 5u);
  for (const auto& [room, seats] : promised) EXPECT_EQ(seats, 3) << room << " holds its creator and three more";
  EXPECT_EQ(sameName, 1);
}

// A key of another kind where a room should be (left by a process of an older layout, or by
// hand) is no room: it fails no random join, named join or create, and leaves the candidates.
TEST_F(SharedDirectory, AStrayKeyWhereARoomShouldBeFailsNoJoinOfAnyone) {
  opened(0, "Good");
  redisContext* c = redisConnect("127.0.0.1", redis_.port());
  ASSERT_TRUE(c && !c->err);
  // Junk is a plain string where a room's record belongs, and it is listed as open; Lost is listed
  // as open with no record at all.
  for (const char* command : {"SET party:room:Junk x", "SADD party:open Junk", "SADD party:open Lost"})
    freeReplyObject(redisCommand(c, command));
  redisFree(c);
  // A draw may or may not hit a stray entry, so twenty are made: each must still find Good, and by
  // the end both strays must have been dropped from the list.
  for (int k = 0; k < 20; ++k) {
    const auto p = d_[1]->placeRandom(0, 100);
    ASSERT_TRUE(p.value) << p.reason;
    EXPECT_EQ(p.value->ticket.room, "Good");
    std::this_thread::sleep_for(120ms);  // the promise lapses, so Good keeps a seat
  }
  EXPECT_FALSE(redis_.member("party:open", "Junk"));
  EXPECT_FALSE(redis_.member("party:open", "Lost")) << "an entry whose room is gone";
  EXPECT_EQ(d_[1]->placeNamed("Junk", 0, 100).code, ErrorCode::RoomGone);
  EXPECT_TRUE(d_[1]->placeCreate("Junk", {}, 0, 100).value) << "the stray key gives way to a room";
}

TEST_F(SharedDirectory, RedisAwayRefusesNewRoomsThenTakesBackTheRoomsHeld) {
  opened(0, "Kept");
  // Issued while Redis is up, to be redeemed once it is gone.
  const auto promised = d_[0]->placeNamed("Kept", 0, 10000);
  ASSERT_TRUE(promised.value) << promised.reason;
  redis_.stop();
  ASSERT_TRUE(waitFor([&] { return !d_[0]->available(); }, 2s));
  const auto refused = d_[0]->placeCreate("New", {}, 0, 10000);
  EXPECT_EQ(refused.code, ErrorCode::Unavailable);
  EXPECT_NE(refused.reason.find("unreachable"), std::string::npos) << refused.reason;
  EXPECT_EQ(d_[1]->placeRandom(0, 10000).code, ErrorCode::Unavailable);
  EXPECT_TRUE(redeem(*d_[0], promised.value->ticket.id, 0).value) << "the game server checks a ticket on its own";
  // Only update, without the flush that publish adds: Redis is down, so the change has to wait in
  // the directory until the connection is back.
  d_[0]->update("Kept", 0, {}, 3);  // players came in meanwhile (through seats promised before)

  ASSERT_TRUE(redis_.start());  // empty: it keeps nothing on disk
  ASSERT_TRUE(waitFor([&] { return d_[0]->available() && d_[1]->available(); }, 3s));
  // Redis came back empty, so the other process can only learn of Kept from what the first one
  // wrote again. The count must be the 3 reported during the outage, which leaves exactly one
  // seat.
  const auto joining = d_[1]->placeRandom(0, 10000);
  ASSERT_TRUE(joining.value) << joining.reason;
  EXPECT_EQ(joining.value->ticket.room, "Kept");
  EXPECT_EQ(joining.value->address, "127.0.0.1:7500");
  EXPECT_EQ(d_[1]->placeRandom(0, 10000).code, ErrorCode::NoRoomAvailable) << "three players and a promise";
}

// The ticket with its claims' room renamed and its signature kept.
std::string otherRoom(const std::string& ticket) {
  const auto dot = ticket.find('.');
  // A ticket is its claims as base64url JSON, a dot, and the signature. The room name is encoded
  // once more inside the claims, so the new name is too, and the claims stay well formed.
  auto claims = nlohmann::json::parse(tickets::fromBase64Url(ticket.substr(0, dot)).value());
  claims["room"] = tickets::toBase64Url("Elsewhere");
  return tickets::toBase64Url(claims.dump()) + ticket.substr(dot);
}

// A seat ticket seats its player only as the master signed it: at its game server, in its room.
TEST_F(SharedDirectory, ASeatTicketTakesOnlyTheSeatItWasSignedFor) {
  opened(0, "Signed");
  // Issued by one process for a room on the other, which must accept it by its signature.
  const auto p = d_[1]->placeNamed("Signed", 0, 10000);
  ASSERT_TRUE(p.value) << p.reason;
  const std::string& good = p.value->ticket.id;
  // Right room, right address and not yet expired: only the signing key is wrong, so nothing else
  // can explain the refusal.
  rooms::SeatClaims other{
      "0123456789abcdef0123456789abcdef", "Signed", "127.0.0.1:7500", false, {}, redis_.nowMs() + 10000};
  std::string flipped = good;
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
  const struct {
    std::string ticket;
    const char* what;
  } forged[] = {
      {flipped, "its signature altered"},
      {rooms::signSeat(other, "another key"), "signed with another key"},
      {otherRoom(good), "its room changed"},
      {std::string(wire::kTicketLength, 'a'), "never issued"},
      {"", "empty"},
  };
  // All of these go before the good ticket, which shares its room with most of them, so a forgery
  // that used up its seat would show in the next check.
  for (const auto& f : forged) EXPECT_EQ(redeem(*d_[0], f.ticket, 0).code, ErrorCode::NotAllowed) << f.what;
  const auto seated = redeem(*d_[0], good, 0);
  ASSERT_TRUE(seated.value) << "the forgeries spent nothing: " << seated.reason;
  EXPECT_EQ(seated.value->room, "Signed");
  EXPECT_FALSE(seated.value->create);
  EXPECT_EQ(redeem(*d_[0], good, 0).code, ErrorCode::NotAllowed) << "a replay";
  publish(*d_[0], "Signed", 0, {}, 2);
  // Redeeming leaves the promise in Redis; the published count that includes the player replaces
  // it. Were both to stay, one player would take two seats.
  EXPECT_TRUE(redis_.keys("party:seats:Signed").empty()) << "the publication took the promise out";
  EXPECT_EQ(redis_.field("party:room:Signed", "players"), "2");
}

TEST_F(SharedDirectory, AProcessThatStopsOrGoesSilentTakesItsRoomsAlong) {
  opened(0, "Gone");
  opened(1, "Stays");
  // Destroying the directory is the clean stop. The check follows without a wait, so the rooms
  // must be gone before the destructor returns and not only after the 500 ms lapse.
  d_[0].reset();
  EXPECT_TRUE(redis_.keys("party:room:Gone*").empty()) << "a clean stop takes its rooms at once";
  EXPECT_EQ(redis_.keys("party:room:Stays").size(), 1u);
}

// Throws away whatever the game server sends; the test below reads its results from Redis instead.
struct SilentLink final : rooms::Link {
  void send(wire::PeerId, wire::Channel, wire::ByteView) override {}
  void disconnect(wire::PeerId, wire::DisconnectCause) override {}
};

TEST_F(SharedDirectory, APlayerWhoLeavesWhileItsTicketIsOutLeavesNoSeatTaken) {
  SilentLink link;
  rooms::GameServer server(link, *d_[0], 0, [] { return std::uint64_t{0}; }, {}, {});
  // Plays a client's whole entry in the order the protocol needs: connect, greet with the version,
  // then present the ticket.
  auto enter = [&](wire::PeerId peer, const std::string& ticket) {
    server.onConnect(peer);
    server.onReceive(peer, wire::Channel::Reliable, wire::encode(wire::Hello{wire::kProtocolVersion, "p"}));
    server.onReceive(peer, wire::Channel::Reliable, wire::encode(wire::EnterRoom{ticket}));
  };
  auto players = [&] { return redis_.field("party:room:Room", "players"); };
  auto settled = [&](const std::string& expected) {
    return waitFor(
        [&] {
          // The server takes in answers and publishes counts as it is updated, so each poll drives
          // it once before looking at Redis.
          server.update();
          return players() == expected;
        },
        2s);
  };
  const auto created = d_[0]->placeCreate("Room", {}, 0, 10000);
  ASSERT_TRUE(created.value);
  enter(1, created.value->ticket.id);
  ASSERT_TRUE(settled("1"));
  // The count can be seen before the room is listed as open, and a random join needs the listing.
  ASSERT_TRUE(waitFor(
      [&] {
        server.update();
        return redis_.member("party:open", "Room");
      },
      2s));
  const auto joining = d_[1]->placeRandom(0, 10000);
  ASSERT_TRUE(joining.value);
  enter(2, joining.value->ticket.id);
  // No update runs between the entry and this call, so the answer about the ticket arrives for a
  // player already gone. The server must still settle the promise, or the seat would stay taken.
  server.onDisconnect(2);  // before Redis has answered
  ASSERT_TRUE(waitFor(
      [&] {
        server.update();
        return redis_.keys("party:seats:*").empty();
      },
      2s))
      << "the promise was taken up";
  EXPECT_TRUE(settled("1")) << "players " << players();
  // One player of four leaves three seats, numbers 2 to 4. A seat lost to the departed player
  // would make the third join fail.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(d_[1]->placeRandom(0, 10000).value) << "seat " << k + 2 << " is free";
  EXPECT_EQ(server.roomCount(), 1u);
}

}  // namespace
}  // namespace party::test
