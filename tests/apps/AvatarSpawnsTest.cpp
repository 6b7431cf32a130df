#include <gtest/gtest.h>

#include "apps/wiring/AvatarSpawns.h"
#include "tests/platform/net/NetProbe.h"
#include "tests/server/rooms/RawHost.h"

namespace party::test {
namespace {

using namespace party::wire;

rooms::MemoryRoomServer::Options withTheGamesRule() {
  rooms::MemoryRoomServer::Options o;
  o.spawnPolicy = wiring::avatarSpawns();
  return o;
}

// Raw members of one room under the game's spawn rule; the first closes it, seating them all.
struct AvatarSpawns : ::testing::Test {
  NetHarness h{0, probeScene, withTheGamesRule()};
  std::vector<RawPeer> room;

  void seat(std::size_t players) {
    room = rawRoom(h, "Room1", std::vector<std::string>(players));
    ASSERT_EQ(room.size(), players);
    room[0].send(SetRoomFlags{false, false});
    h.step();
  }
  // Spawns as the member at index k (player number k + 1) and says whether it went through: the
  // sender heard no refusal, and a witness saw the object arrive.
  bool spawns(std::size_t k, const std::string& templateName, std::uint32_t viewId) {
    RawPeer& witness = room[k == 0 ? room.size() - 1 : 0];
    for (RawPeer& p : room) p.got.clear();
    room[k].send(Spawn{viewId, templateName, {0, 0, 0}, {1, 0, 0, 0}});
    h.step(2);
    for (RawPeer& p : room) p.poll();
    const auto refused = room[k].last<OperationFailed>();
    if (refused) {
      EXPECT_EQ(refused->operation, static_cast<std::uint32_t>(Kind::Spawn));
      EXPECT_EQ(refused->code, static_cast<std::int32_t>(ErrorCode::NotAllowed)) << refused->message;
    }
    if (room.size() > 1) {
      EXPECT_EQ(witness.last<Spawned>().has_value(), !refused) << templateName << ": refused, yet copied elsewhere";
    }
    return !refused;
  }
};

TEST_F(AvatarSpawns, APlayerSpawnsOnlyItsOwnSeatsAvatarAndOnlyOneAtATime) {
  ASSERT_NO_FATAL_FAILURE(seat(4));
  const struct {
    std::size_t member;
    const char* templateName;
    std::uint32_t viewId;
    bool goes;
  } cases[] = {
      {1, "Pg10", 2001, false},    // slot 1's avatar from player 2: the impostor
      {1, "Pg427", 2002, false},   // any other seat, any skin
      {1, "Pg25", 2003, true},     // its own seat
      {1, "Pg23", 2004, false},    // a second avatar of its own
      {2, "Bot3", 3001, false},    // a bot from someone not the master, in a player's seat
      {0, "Bot2", 1001, false},    // the master, but seat 2 is a player's
      {0, "Pg127", 1002, true},    // the last skin is an avatar template too
      {3, "Pg4", 4001, true},      // not a template the game registers: today's rules
      {0, "Corona", 1003, true},   // a shared object: today's rules
  };
  for (const auto& c : cases)
    EXPECT_EQ(spawns(c.member, c.templateName, c.viewId), c.goes) << c.templateName << " from player " << c.member + 1;

  // Once its avatar is gone it may spawn it again.
  room[1].send(Remove{2003});
  h.step();
  EXPECT_TRUE(spawns(1, "Pg21", 2005));
}

TEST_F(AvatarSpawns, APlayerAloneBringsOneBotForEachEmptySeat) {
  ASSERT_NO_FATAL_FAILURE(seat(1));
  EXPECT_TRUE(spawns(0, "Pg13", 1001));
  EXPECT_TRUE(spawns(0, "Bot2", 1002));
  EXPECT_TRUE(spawns(0, "Bot3", 1003));
  EXPECT_TRUE(spawns(0, "Bot4", 1004));
  EXPECT_FALSE(spawns(0, "Bot4", 1005)) << "one bot a seat";
  EXPECT_FALSE(spawns(0, "Pg20", 1006)) << "a bot's seat is still not the player's";
}

TEST_F(AvatarSpawns, SeatsStayWhereTheRoomsClosingPutThemWhenAPlayerLeaves) {
  ASSERT_NO_FATAL_FAILURE(seat(4));
  room[1].c->disconnect();
  h.step(2);
  EXPECT_FALSE(spawns(2, "Pg20", 3001)) << "player 3 is third in the list now, but its seat is still 3";
  EXPECT_TRUE(spawns(2, "Pg30", 3002));
  EXPECT_TRUE(spawns(0, "Bot2", 1001)) << "the leaver's seat is empty now";
}

// In a hosted room the match's objects are the host's: a player brings its avatar and its punches.
TEST(HostedAvatarSpawns, APlayerOfAHostedRoomSpawnsOnlyItsAvatarAndItsPunches) {
  auto launcher = std::make_shared<RecordingLauncher>();
  rooms::MemoryRoomServer::Options o = withTheGamesRule();
  o.hostLauncher = launcher;
  NetHarness h{0, probeScene, o};
  auto room = rawRoom(h, "Hosted", {"", ""});
  ASSERT_EQ(room.size(), 2u);
  RawPeer host = rawHost(h, launcher->calls.at(0));
  const std::uint32_t hosts = kHostNumber * kViewsPerPlayer;  // the host's view ids
  const auto refused = [&](RawPeer& p, const char* name, std::uint32_t viewId) {
    p.got.clear();
    p.send(Spawn{viewId, name, {0, 0, 0}, {1, 0, 0, 0}});
    h.step(2);
    p.poll();
    return p.last<OperationFailed>().has_value();
  };
  const struct {
    RawPeer* from;
    const char* templateName;
    std::uint32_t viewId;
    bool goes;
  } cases[] = {
      {&room[1], "Pg20", 2001, true},     // its own seat's avatar
      {&room[1], "Pugno", 2002, true},    // its punch
      {&room[1], "Corona", 2003, false},  // the crown: the host's
      {&room[0], "Bomba", 1001, false},   // the first player is no master here
      {&room[0], "Bot3", 1002, false},    // nor brings bots
      {&host, "Corona", hosts + 1, true},  // the host spawns the match's objects
      {&host, "Bot3", hosts + 2, true},    // and the bots of empty seats
      {&host, "Pg30", hosts + 3, false},   // but no avatar: it has no seat
  };
  for (const auto& c : cases) EXPECT_EQ(!refused(*c.from, c.templateName, c.viewId), c.goes) << c.templateName;
}

}  // namespace
}  // namespace party::test
