#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/RoomCode.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChildProcess.h"

namespace party {
namespace {

// `party rooms` in a child process on a free port; its output (the port it took, a line per player
// who enters a room) is read as it comes.
test::ChildProcess startRooms(const std::filesystem::path& dataDir) {
  return test::ChildProcess({PARTY_BIN, "rooms", "--port", "0", "--data-dir", dataDir.string()});
}

// The address lies between " on " and the first comma: " on " begins at 13 in the ready line, so
// the address begins at 17. An empty answer from waitFor becomes an empty address, which the tests
// assert against before starting a player.
std::string masterAddress(test::ChildProcess& rooms) {
  const std::string ready = rooms.waitFor("rooms: master on ", std::chrono::seconds(60));
  if (ready.empty()) return {};
  return ready.substr(ready.find(" on ") + 4, ready.find(',') - ready.find(" on ") - 4);
}

FILE* startPlayer(const std::string& address, const std::filesystem::path& dataDir, const std::string& extra) {
  // popen hands this to a shell, which applies the two leading assignments to the game alone. The
  // frame limit makes the game leave by itself, so a reader waiting for the end of its output gets
  // there. The returned pipe must go to finalState, which closes it.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) +
                          " play --headless --autoplay --frames 1200 --server " + address + " --data-dir " +
                          dataDir.string() + " " + extra + " 2>/dev/null";
  return popen(cmd.c_str(), "r");
}

// Reads a player's output to its end; the match state it printed on leaving.
nlohmann::json finalState(FILE* p) {
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  // pclose waits for the game to exit; 0 means it left normally with code 0.
  EXPECT_EQ(pclose(p), 0);
  // The last brace is taken as the start of the state, which holds only while the state has no
  // object nested inside it; arrays do no harm. With no brace at all, the raw output is returned
  // under "output" so that a failure can show it.
  const auto brace = out.rfind('{');
  if (brace == std::string::npos) return nlohmann::json{{"output", out}};
  return nlohmann::json::parse(out.substr(brace));
}

TEST(FourPlayers, FriendsOnFourGamesMeetByTheCodeTheFirstOnePrints) {
  test::TempDir dir;
  test::ChildProcess rooms = startRooms(dir.path() / "rooms");
  const std::string address = masterAddress(rooms);
  ASSERT_FALSE(address.empty()) << "the room server did not come up";
  FILE* creator = startPlayer(address, dir.path() / "p0", "--create");
  ASSERT_NE(creator, nullptr);
  std::array<char, 256> line{};
  ASSERT_NE(std::fgets(line.data(), line.size(), creator), nullptr);
  const std::string printed = line.data();
  ASSERT_EQ(printed.rfind("room code: ", 0), 0u) << printed;
  std::string code = printed.substr(11, kRoomCodeLength);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // read aloud, typed

  std::vector<FILE*> players{creator};
  for (int i = 1; i < 4; ++i) {
    players.push_back(startPlayer(address, dir.path() / ("p" + std::to_string(i)), "--join " + code));
    ASSERT_NE(players.back(), nullptr);
  }
  std::set<int> slots;
  for (FILE* p : players) {
    const auto state = finalState(p);
    EXPECT_EQ(state["seats"], nlohmann::json({1, 2, 3, 4})) << state.dump();
    EXPECT_EQ(state["bots"], nlohmann::json({false, false, false}));
    slots.insert(state.value("NumGiocatore", 0));
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4}));
}

TEST(FourPlayers, FourAutoplayingGamesAgainstOneRoomServerSeatTogether) {
  test::TempDir dir;
  test::ChildProcess rooms = startRooms(dir.path() / "rooms");
  const std::string address = masterAddress(rooms);
  ASSERT_FALSE(address.empty()) << "the room server did not come up";

  std::vector<FILE*> players;
  for (int i = 0; i < 4; ++i) {
    players.push_back(startPlayer(address, dir.path() / ("p" + std::to_string(i)), ""));
    // The first creates the room and the others find it: each starts once the one before is in.
    ASSERT_FALSE(rooms.waitFor("player " + std::to_string(i + 1) + " entered", std::chrono::seconds(60)).empty())
        << "player " << i + 1;
  }
  std::set<int> slots;
  for (FILE* p : players) {
    ASSERT_NE(p, nullptr);
    const auto state = finalState(p);
    // Stops here, showing the raw output, when a game printed no state to look into.
    ASSERT_TRUE(state.contains("phase")) << state.dump();
    EXPECT_NE(state["phase"], "Search") << state.dump();
    EXPECT_NE(state["phase"], "Menu") << state.dump();
    EXPECT_EQ(state["seats"], nlohmann::json({1, 2, 3, 4})) << state.dump();
    EXPECT_EQ(state["bots"], nlohmann::json({false, false, false}));
    slots.insert(state["NumGiocatore"].get<int>());
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4}));
}

// "Play with bots" pressed from the command line, on the built-in servers: the creator's match
// starts beside three bots without waiting for anyone.
TEST(FourPlayers, ACreatorWithBotsPlaysBesideThreeBotsAtOnce) {
  test::TempDir dir;
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) +
                          " play --headless --autoplay --create --with-bots --frames 900 --data-dir " +
                          dir.path().string() + " 2>/dev/null";
  FILE* creator = popen(cmd.c_str(), "r");
  ASSERT_NE(creator, nullptr);
  const auto state = finalState(creator);
  EXPECT_EQ(state["bots"], nlohmann::json({true, true, true})) << state.dump();
  EXPECT_NE(state["phase"], "Search") << state.dump();
}

}  // namespace
}  // namespace party
