#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;

// `party rooms` in a child process on a free port, stopped when the test ends. Its output (the
// port it took, a line per player who enters a room) is read as it comes.
class RoomServer {
 public:
  explicit RoomServer(const std::filesystem::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      execl(PARTY_BIN, PARTY_BIN, "rooms", "--port", "0", "--data-dir", dataDir.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
  }
  ~RoomServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

  // The first line from here on that holds part; empty when none comes in time.
  std::string waitFor(const std::string& part, std::chrono::seconds patience = std::chrono::seconds(60)) {
    const auto end = Clock::now() + patience;
    for (;;) {
      for (std::size_t eol; (eol = pending_.find('\n')) != std::string::npos;) {
        std::string line = pending_.substr(0, eol);
        pending_.erase(0, eol + 1);
        if (line.find(part) != std::string::npos) return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (fd_ < 0 || left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return {};
      std::array<char, 4096> buf{};
      const ssize_t n = read(fd_, buf.data(), buf.size());
      if (n <= 0) return {};
      pending_.append(buf.data(), static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
};

std::string masterAddress(RoomServer& rooms) {
  const std::string ready = rooms.waitFor("rooms: master on ");
  if (ready.empty()) return {};
  return ready.substr(ready.find(" on ") + 4, ready.find(',') - ready.find(" on ") - 4);
}

FILE* startPlayer(const std::string& address, const std::filesystem::path& dataDir, const std::string& extra) {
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
  EXPECT_EQ(pclose(p), 0);
  const auto brace = out.rfind('{');
  if (brace == std::string::npos) return nlohmann::json{{"output", out}};
  return nlohmann::json::parse(out.substr(brace));
}

TEST(FourPlayers, FriendsOnFourGamesMeetByTheCodeTheFirstOnePrints) {
  test::TempDir dir;
  RoomServer rooms(dir.path() / "rooms");
  const std::string address = masterAddress(rooms);
  ASSERT_FALSE(address.empty()) << "the room server did not come up";
  FILE* creator = startPlayer(address, dir.path() / "p0", "--create");
  ASSERT_NE(creator, nullptr);
  std::array<char, 256> line{};
  ASSERT_NE(std::fgets(line.data(), line.size(), creator), nullptr);
  const std::string printed = line.data();
  ASSERT_EQ(printed.rfind("room code: ", 0), 0u) << printed;
  std::string code = printed.substr(11, 5);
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
  RoomServer rooms(dir.path() / "rooms");
  const std::string address = masterAddress(rooms);
  ASSERT_FALSE(address.empty()) << "the room server did not come up";

  std::vector<FILE*> players;
  for (int i = 0; i < 4; ++i) {
    players.push_back(startPlayer(address, dir.path() / ("p" + std::to_string(i)), ""));
    // The first creates the room and the others find it: each starts once the one before is in.
    ASSERT_FALSE(rooms.waitFor("player " + std::to_string(i + 1) + " entered").empty()) << "player " << i + 1;
  }
  std::set<int> slots;
  for (FILE* p : players) {
    ASSERT_NE(p, nullptr);
    const auto state = finalState(p);
    ASSERT_TRUE(state.contains("phase")) << state.dump();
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
