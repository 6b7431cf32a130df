// A room server stopped with SIGTERM drains: its matches finish, newcomers go to the others.
#include <signal.h>

#include "tests/server/rooms/SharedRooms.h"

namespace party::test {
namespace {

class Drain : public SharedRooms {
 protected:
  // Four players in a room on the first process: a match under way.
  void startMatch() {
    const std::size_t first = crowd_.size();
    for (int k = 0; k < 4; ++k) crowd_.add(master(0));
    ASSERT_TRUE(crowd_.create(crowd_[first], "Playing"));
    for (int k = 1; k < 4; ++k) {
      ASSERT_TRUE(published("Playing", k));
      ASSERT_TRUE(crowd_.joinRandom(crowd_[first + k]));
      ASSERT_EQ(crowd_[first + k].net->roomName(), "Playing");
    }
    ASSERT_TRUE(published("Playing", 4));
  }
};

TEST_F(Drain, TheMatchFinishesTheServerExitsAndTheOtherServerTakesTheNewRooms) {
  startProcesses(2, {"--drain-seconds", "60"});
  startMatch();
  NetTestClient& waiting = crowd_.add(master(0));  // a room still waiting for players there
  ASSERT_TRUE(crowd_.create(waiting, "Waiting"));
  ASSERT_TRUE(published("Waiting", 1));
  processes_[0]->process().signal(SIGTERM);

  EXPECT_TRUE(crowd_.stepUntil([&] { return !redis_.member("party:open", "Waiting"); }))
      << "the draining server's rooms are no longer offered";
  crowd_.stepUntil([] { return false; }, 1500);
  EXPECT_TRUE(processes_[0]->process().alive()) << "it waits for the match";
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(crowd_[k].net->inRoom()) << "player " << k;
    EXPECT_EQ(crowd_[k].recorder.count("disconnected:server shut down"), 0);
  }

  NetTestClient& late = crowd_.add(master(0));
  ASSERT_TRUE(crowd_.ready(late));
  ASSERT_EQ(late.net->createRoom("Refused", {}), NetStatus::Sent);
  EXPECT_TRUE(crowd_.stepUntil([&] { return late.recorder.saw("createFailed:8"); })) << "no new room is made there";
  NetTestClient& fresh = crowd_.add(master(1));
  ASSERT_TRUE(crowd_.create(fresh, "Fresh"));
  ASSERT_TRUE(published("Fresh", 1));
  EXPECT_TRUE(crowd_.joinRandom(late)) << "the draining server's master still places players elsewhere";
  EXPECT_EQ(late.net->roomName(), "Fresh");

  // The match ends: its players go back to the menu, and the waiting room empties.
  for (std::size_t k = 0; k <= 4; ++k) EXPECT_EQ(crowd_[k].net->leaveRoom(), NetStatus::Sent);
  crowd_.stepUntil([&] { return !processes_[0]->process().alive(); }, 5000);
  EXPECT_EQ(processes_[0]->process().exitCode(5000), 0);
  EXPECT_TRUE(redis_.keys("party:room:Playing*").empty());
  EXPECT_TRUE(fresh.net->inRoom() && late.net->inRoom()) << "the other server's room plays on";
}

TEST_F(Drain, AMatchStillRunningAtTheLimitIsCutAndTheServerStillExitsCleanly) {
  startProcesses(1, {"--drain-seconds", "1"});
  startMatch();
  processes_[0]->process().signal(SIGTERM);
  EXPECT_TRUE(crowd_.stepUntil([&] { return crowd_[0].recorder.saw("disconnected:server shut down"); }, 8000));
  EXPECT_EQ(processes_[0]->process().exitCode(5000), 0);
}

}  // namespace
}  // namespace party::test
