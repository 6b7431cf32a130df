#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

// `party rooms` in a child process, stopped when the test ends.
class RoomServer {
 public:
  explicit RoomServer(const std::string& args) {
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", ("exec " + std::string(PARTY_BIN) + " rooms " + args + " > /dev/null").c_str(),
            nullptr);
      _exit(127);
    }
  }
  ~RoomServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

// A port for the master drawn from the dynamic range; each test run picks its own.
int freshPort() { return 20000 + static_cast<int>(getpid() % 20000); }

TEST(FourPlayers, FourAutoplayingGamesAgainstOneRoomServerSeatTogether) {
  test::TempDir dir;
  const int port = freshPort();
  RoomServer rooms("--port " + std::to_string(port) + " --data-dir " + (dir.path() / "rooms").string());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  std::vector<FILE*> players;
  for (int i = 0; i < 4; ++i) {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) +
                            " play --headless --autoplay --frames 1200 --server 127.0.0.1:" + std::to_string(port) +
                            " --data-dir " + (dir.path() / ("p" + std::to_string(i))).string() + " 2>/dev/null";
    players.push_back(popen(cmd.c_str(), "r"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the first creates the room, the others find it
  }
  std::set<int> slots;
  for (FILE* p : players) {
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0);
    const auto brace = out.rfind('{');
    ASSERT_NE(brace, std::string::npos) << out;
    const auto state = nlohmann::json::parse(out.substr(brace));
    EXPECT_NE(state["phase"], "Search") << state.dump();
    EXPECT_NE(state["phase"], "Menu") << state.dump();
    EXPECT_EQ(state["seats"], nlohmann::json({1, 2, 3, 4})) << state.dump();
    EXPECT_EQ(state["bots"], nlohmann::json({false, false, false}));
    slots.insert(state["NumGiocatore"].get<int>());
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace party
