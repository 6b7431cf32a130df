#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostThreads.h"
#include "content/client/ClientSetup.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "server/rooms/RoomService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// A hosting process shares its cores out: the master one, the game servers a quarter of the rest,
// the hosts the others; a count given is kept, and nothing gets none on a small machine.
TEST(HostThreads, AHostingProcessGivesTheHostsThreeQuartersOfTheCoresTheMasterLeaves) {
  struct Case {
    int shards, hostThreads, cores, wantShards, wantHosts;
  };
  for (const Case c : {Case{0, 0, 16, 3, 12}, Case{0, 0, 2, 1, 1}, Case{0, 0, 1, 1, 1}, Case{4, 0, 16, 4, 11},
                       Case{0, 10, 16, 5, 10}, Case{2, 3, 16, 2, 3}, Case{0, 20, 16, 1, 20}}) {
    const wiring::HostingCores got = wiring::hostingCores(c.shards, c.hostThreads, c.cores);
    EXPECT_EQ(got.shards, c.wantShards) << c.shards << " " << c.hostThreads << " on " << c.cores;
    EXPECT_EQ(got.hostThreads, c.wantHosts) << c.shards << " " << c.hostThreads << " on " << c.cores;
  }
}

// Rooms made at once on several game servers get their hosts from several threads, each room's
// host staying on one: every room's host comes in, and the rooms are shared out.
TEST(HostThreads, RoomsOnSeveralGameServersGetTheirHostsFromSeveralThreads) {
  test::TempDir dir;
  auto hosts = wiring::realTimeHosts(dir.path() / "host", "", {}, 2);
  rooms::RoomService service;
  rooms::RoomServiceOptions o;
  o.port = 0;
  o.shards = 2;
  o.spawnPolicy = wiring::avatarSpawns();
  o.hostLauncher = hosts;
  ASSERT_TRUE(service.start(o));

  std::vector<content::GameClient> players;
  for (int i = 0; i < 4; ++i) {
    content::ClientSetup setup;
    setup.name = "player" + std::to_string(i);
    setup.seed = 11 + static_cast<std::uint64_t>(i);
    setup.server = "127.0.0.1:" + std::to_string(service.port());
    setup.alwaysReachable = true;
    setup.autoplay.on = true;
    setup.friends.create = true;  // a room of its own each
    content::ClientPlace place;
    place.dataDir = dir.path() / setup.name;
    place.realClock = true;
    place.printLog = false;
    players.push_back(content::buildClient(setup, std::move(place)));
  }
  const auto hosted = [&] {
    for (const content::GameClient& p : players) {
      const NetClient& net = p.app->get<NetClient>();
      if (!net.roomHosted() || net.hostNumber() == 0 || net.masterNumber() != net.hostNumber()) return false;
    }
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!hosted() && std::chrono::steady_clock::now() < deadline) {
    for (content::GameClient& p : players) p.app->frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(hosted()) << "every player's room has its host as master";
  EXPECT_EQ(hosts->loads(), (std::vector<std::size_t>{2, 2}));
  players.clear();
  service.stop();
}

}  // namespace
}  // namespace party
