// Several `party rooms` processes sharing one Redis, with real clients over UDP.
#include <signal.h>

#include <map>

#include "tests/server/rooms/SharedRooms.h"

namespace party::test {
namespace {

// Clients are dealt to the masters in turn, 0, 2 and 4 to the first and 1 and 3 to the second, so
// the joins cross between processes and can meet only through the shared directory.
TEST_F(SharedRooms, FourPlayersWhoReachDifferentMastersMeetInOneRoom) {
  startProcesses(2);
  for (int k = 0; k < 5; ++k) crowd_.add(master(k));
  ASSERT_TRUE(crowd_.create(crowd_[0], "Meet"));
  for (int k = 1; k < 4; ++k) {
    // The directory learns of a new player some time after the player is seated. Joining before
    // that could miss the room or work from an old count.
    ASSERT_TRUE(published("Meet", k));
    ASSERT_TRUE(crowd_.joinRandom(crowd_[k])) << "player " << k + 1 << " through master " << master(k);
    EXPECT_EQ(crowd_[k].net->roomName(), "Meet");
    EXPECT_EQ(crowd_[k].net->localPlayer().number, static_cast<std::uint32_t>(k + 1));
  }
  EXPECT_TRUE(crowd_.stepUntil([&] { return crowd_[0].net->playerCount() == 4; }));
  // Waits until the fourth player is recorded, so the refusal that follows is about a full room.
  ASSERT_TRUE(published("Meet", 4));
  EXPECT_FALSE(crowd_.joinRandom(crowd_[4]));
  EXPECT_TRUE(crowd_[4].recorder.saw("randomFailed:1")) << "the room of four is full";
}

// Rooms named after another room's keys once took those keys over, and every join to the room,
// and every random join on the shared Redis, failed as if Redis were away.
TEST_F(SharedRooms, RoomsNamedLikeAnotherRoomsKeysLeaveItsJoinsAlone) {
  startProcesses(1);
  for (int k = 0; k < 5; ++k) crowd_.add(master(0));
  NetTestClient& attacker = crowd_[4];
  ASSERT_TRUE(crowd_.create(crowd_[0], "Vic"));
  ASSERT_TRUE(published("Vic", 1));
  // Hidden, so that no honest join lands there; it stays in it.
  ASSERT_TRUE(crowd_.ready(attacker));
  // This name turns into the directory key party:room:Vic:seats, which reads like a key belonging
  // to the room Vic.
  ASSERT_EQ(attacker.net->createRoom("Vic:seats", RoomOptions{false, true, 4}), NetStatus::Sent);
  ASSERT_TRUE(crowd_.stepUntil([&] { return attacker.net->inRoom(); }));
  // The look-alike key must be in Redis before the joins start, or they would run with nothing to
  // collide with.
  ASSERT_TRUE(crowd_.stepUntil([&] { return redis_.field("party:room:Vic:seats", "players") == "1"; }));
  for (int k = 1; k < 4; ++k) {
    ASSERT_TRUE(published("Vic", k));
    ASSERT_TRUE(crowd_.joinRandom(crowd_[k])) << "player " << k + 1 << ": " << crowd_[k].recorder.events.back();
    EXPECT_EQ(crowd_[k].net->roomName(), "Vic");
  }
  EXPECT_TRUE(crowd_.stepUntil([&] { return crowd_[0].net->playerCount() == 4; }));
}

// The refusal of a join by name ("joinFailed:N"), or "joined".
std::string joinNamed(Crowd& crowd, NetTestClient& c, const std::string& name) {
  if (!crowd.ready(c) || c.net->joinRoom(name) != NetStatus::Sent) return "not sent";
  // One client may try several names, so only events after this mark count; an earlier joinFailed
  // would otherwise be taken for the new answer.
  const std::size_t mark = c.recorder.events.size();
  auto answer = [&]() -> std::string {
    for (std::size_t i = mark; i < c.recorder.events.size(); ++i)
      if (c.recorder.events[i] == "joined" || c.recorder.events[i].starts_with("joinFailed")) return c.recorder.events[i];
    return {};
  };
  crowd.stepUntil([&] { return !answer().empty(); });
  // Empty when nothing came in time, which matches none of the answers the tests expect.
  return answer();
}

// A private room's name is its code. The test finds the room by that code from the second process,
// and checks that a random join, a wrong code and a closed room are each refused.
TEST_F(SharedRooms, APrivateRoomIsJoinedByItsCodeThroughAnotherMasterAndNeverAtRandom) {
  startProcesses(2);
  for (int k = 0; k < 4; ++k) crowd_.add(master(k));
  ASSERT_TRUE(crowd_.ready(crowd_[0]));
  ASSERT_EQ(crowd_[0].net->createPrivateRoom(), NetStatus::Sent);
  ASSERT_TRUE(crowd_.stepUntil([&] { return crowd_[0].net->inRoom(); }));
  const std::string code = crowd_[0].net->roomName();
  const std::string key = "party:room:" + code;
  // The room has to be in the directory first; before that, its absence from the open set would
  // prove nothing.
  ASSERT_TRUE(crowd_.stepUntil([&] { return redis_.field(key, "players") == "1"; }));
  EXPECT_FALSE(redis_.member("party:open", code));
  EXPECT_FALSE(crowd_.joinRandom(crowd_[1])) << "a private room takes no random join";
  // The wrong code must differ from the drawn one, so a second is kept for the case where the room
  // happens to be called AAAAAAA.
  EXPECT_EQ(joinNamed(crowd_, crowd_[1], code == "AAAAAAA" ? "CCCCCCC" : "AAAAAAA"), "joinFailed:5");
  EXPECT_EQ(joinNamed(crowd_, crowd_[1], code), "joined");
  EXPECT_EQ(crowd_[1].net->roomName(), code);
  ASSERT_EQ(crowd_[0].net->closeRoom(), NetStatus::Sent);
  // Closing reaches the directory with a delay, and a join sent sooner might still be let in.
  ASSERT_TRUE(crowd_.stepUntil([&] { return redis_.field(key, "open") == "0"; }));
  EXPECT_EQ(joinNamed(crowd_, crowd_[2], code), "joinFailed:4") << "a started room turns friends away";
}

// Four rooms with their creators have 12 free seats for 16 joiners, who ask through three masters
// at once. A seat given twice would show as a fifth player, a lost one as a room of three.
TEST_F(SharedRooms, ConcurrentJoinsEndInFullRoomsOfFourAndNoFifth) {
  startProcesses(3);
  const int rooms = 4, joiners = 16;
  for (int r = 0; r < rooms; ++r) {
    NetTestClient& c = crowd_.add(master(r));
    ASSERT_TRUE(crowd_.create(c, "Full" + std::to_string(r)));
    ASSERT_TRUE(published("Full" + std::to_string(r), 1));
  }
  // All joiners are connected beforehand, so that the requests below go out together and not one
  // by one as connections come up.
  for (int k = 0; k < joiners; ++k) ASSERT_TRUE(crowd_.ready(crowd_.add(master(k))));
  for (int k = rooms; k < rooms + joiners; ++k) EXPECT_EQ(crowd_[k].net->joinRandomRoom(), NetStatus::Sent);  // all in one frame
  ASSERT_TRUE(crowd_.stepUntil([&] {
    // A joiner is settled once it is seated or has been refused; the wait ends when all sixteen
    // are.
    for (int k = rooms; k < rooms + joiners; ++k)
      if (!crowd_[k].net->inRoom() && Crowd::failures(crowd_[k]) == 0) return false;
    return true;
  }));
  std::map<std::string, int> seated;
  int refused = 0;
  for (std::size_t k = 0; k < crowd_.size(); ++k) {
    NetTestClient& c = crowd_[k];
    if (c.net->inRoom()) {
      ++seated[c.net->roomName()];
      EXPECT_LE(c.net->localPlayer().number, 4u);
    } else {
      ++refused;
      EXPECT_TRUE(c.recorder.saw("randomFailed:1")) << c.recorder.events.back();
    }
  }
  EXPECT_EQ(seated.size(), static_cast<std::size_t>(rooms));
  for (const auto& [room, n] : seated) EXPECT_EQ(n, 4) << room;
  // 16 joiners less 3 seats in each of 4 rooms leaves 4 without a place.
  EXPECT_EQ(refused, joiners - 3 * rooms);
}

TEST_F(SharedRooms, AKilledProcessLeavesTheDirectoryAndMatchesGoOnElsewhere) {
  startProcesses(2);
  // Clients 1 and 3 use the second process, and only they act after the first is killed.
  for (int k = 0; k < 4; ++k) crowd_.add(master(k % 2 == 0 ? 0 : 1));
  ASSERT_TRUE(crowd_.create(crowd_[0], "Doomed"));  // on the first process's game servers
  ASSERT_TRUE(published("Doomed", 1));
  // SIGKILL cannot be caught, so the process has no chance to remove its rooms and the directory
  // must lose them by other means.
  processes_[0]->kill(SIGKILL);
  // The pattern covers the room's own key and any whose name begins with it.
  EXPECT_TRUE(crowd_.stepUntil([&] { return redis_.keys("party:room:Doomed*").empty(); }, 8000))
      << "its rooms leave within a few seconds";
  EXPECT_FALSE(crowd_.joinRandom(crowd_[1])) << "no one is sent to a dead game server";
  EXPECT_TRUE(crowd_.create(crowd_[1], "Alive"));
  ASSERT_TRUE(published("Alive", 1));
  EXPECT_TRUE(crowd_.joinRandom(crowd_[3]));
  EXPECT_EQ(crowd_[3].net->roomName(), "Alive");
}

TEST_F(SharedRooms, WithRedisAwayRoomsPlayOnAndNewOnesWaitForItsReturn) {
  startProcesses(2);
  for (int k = 0; k < 4; ++k) crowd_.add(master(k % 2));
  ASSERT_TRUE(crowd_.create(crowd_[0], "Held"));
  ASSERT_TRUE(published("Held", 1));
  ASSERT_TRUE(crowd_.joinRandom(crowd_[1]));
  ASSERT_TRUE(crowd_.joinRandom(crowd_[3]));
  redis_.stop();
  ASSERT_TRUE(crowd_.ready(crowd_[2]));
  // The condition also acts: it asks for the room again on each pass while the client is ready,
  // until the refusal with code 8 is seen.
  EXPECT_TRUE(crowd_.stepUntil([&] {
    if (crowd_[2].net->isConnectedAndReady()) (void)crowd_[2].net->createRoom("New", {});
    return crowd_[2].recorder.saw("createFailed:8");
  })) << "refused while the directory is away";
  EXPECT_EQ(crowd_[3].net->leaveRoom(), NetStatus::Sent);
  // Client 3 was the third to enter, so its number in the room is 3.
  EXPECT_TRUE(crowd_.stepUntil([&] { return crowd_[0].recorder.saw("left:3"); })) << "the room is still served";

  ASSERT_TRUE(redis_.start());
  // Three were seated and one left while Redis was away, so a count of 3 would be the old state.
  ASSERT_TRUE(published("Held", 2)) << "registered again with the room as it is now";
  EXPECT_TRUE(crowd_.joinRandom(crowd_[2]));
  EXPECT_EQ(crowd_[2].net->roomName(), "Held");
}

}  // namespace
}  // namespace party::test
