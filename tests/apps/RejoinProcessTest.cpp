#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"
#include "tests/support/ChildProcess.h"

namespace party {
namespace {

using std::chrono::seconds;

std::unique_ptr<test::ChildProcess> player(const std::string& address, const std::filesystem::path& dataDir,
                                           int frames) {
  return std::make_unique<test::ChildProcess>(
      std::vector<std::string>{PARTY_BIN, "play", "--headless", "--autoplay", "--frames", std::to_string(frames),
                               "--server", address, "--data-dir", dataDir.string()},
      std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"});
}

// Four real games on a real room server; one is killed outright in the match and started again on
// its data folder: it goes back to its seat by itself and plays on there.
TEST(RejoinProcess, AGameKilledMidMatchAndStartedAgainGoesBackToItsSeat) {
  test::TempDir dir;
  test::ChildProcess rooms({PARTY_BIN, "rooms", "--port", "0", "--data-dir", (dir.path() / "rooms").string()});
  const std::string ready = rooms.waitFor("rooms: master on ", seconds(60));
  ASSERT_FALSE(ready.empty()) << "the room server did not come up";
  const std::string address = ready.substr(ready.find(" on ") + 4, ready.find(',') - ready.find(" on ") - 4);
  std::vector<std::unique_ptr<test::ChildProcess>> players;
  for (int i = 0; i < 4; ++i) {
    players.push_back(player(address, dir.path() / ("p" + std::to_string(i)), 60 * 120));
    ASSERT_FALSE(rooms.waitFor("player " + std::to_string(i + 1) + " entered", seconds(60)).empty()) << i + 1;
  }
  std::this_thread::sleep_for(seconds(12));  // seated, and into the first draw
  players[2]->kill(SIGKILL);
  // Started again at once, as a player would: the server has not yet seen the old line go, so the
  // first ask is refused and the game asks again until the seat is free.
  players[2] = player(address, dir.path() / "p2", 60 * 10);
  ASSERT_FALSE(rooms.waitFor("player 3 lost its line", seconds(30)).empty()) << rooms.output();
  ASSERT_FALSE(rooms.waitFor("player 3 is back on its seat", seconds(30)).empty()) << rooms.output();
  ASSERT_EQ(players[2]->finish(seconds(60)), 0);
  const std::string out = players[2]->output();
  const auto state = nlohmann::json::parse(out.substr(out.rfind('{')), nullptr, false);
  ASSERT_TRUE(state.is_object()) << out;
  EXPECT_EQ(state["NumGiocatore"], 3) << state.dump();
  EXPECT_NE(state["phase"], "Menu") << state.dump();
  EXPECT_NE(state["phase"], "Search") << state.dump();
  EXPECT_EQ(state["seats"][2], 3) << "its own number on its own seat: " << state.dump();
}

}  // namespace
}  // namespace party
