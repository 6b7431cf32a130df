#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UdpFaultProxy.h"

namespace party {
namespace {

using std::chrono::seconds;

// Generous: a whole match takes about two minutes, and a CI machine has two cores for five processes.
constexpr seconds kMatchPatience{900};
const std::vector<std::string> kQuietChild{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
// The room server listens here; the players reach it only through the relay on the other address.
const std::string kServerHost = "127.0.0.1", kRelayHost = "127.0.0.2";

// The end of a game's output, a line said over and over shown once with its count: a game stuck
// in a round can say the same thing every frame.
std::string tail(const std::string& out) {
  std::string folded, last;
  int repeats = 0;
  const auto flush = [&] {
    if (repeats > 1) folded += "  (" + std::to_string(repeats) + " times)";
    if (repeats > 0) folded += "\n";
  };
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t eol = std::min(out.find('\n', at), out.size());
    std::string line = out.substr(at, eol - at);
    at = eol + 1;
    if (repeats > 0 && line == last) {
      ++repeats;
      continue;
    }
    flush();
    folded += line;
    last = std::move(line);
    repeats = 1;
  }
  flush();
  return folded.size() > 4000 ? folded.substr(folded.size() - 4000) : folded;
}

// An echo server behind the relay: each datagram crosses it twice, so 5 % loss each way leaves
// about 90 % of the round trips, and none comes back in less than twice the shortest delay.
TEST(UdpFaultProxy, DropsTheAskedShareAndHoldsEachDatagram) {
  const int echo = socket(AF_INET, SOCK_DGRAM, 0), client = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  inet_pton(AF_INET, kServerHost.c_str(), &at.sin_addr);
  socklen_t size = sizeof at;
  ASSERT_EQ(bind(echo, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  getsockname(echo, reinterpret_cast<sockaddr*>(&at), &size);
  auto proxy = test::UdpFaultProxy::start(kRelayHost, kServerHost, {ntohs(at.sin_port)}, {0.05, 100, 20, 7});
  ASSERT_TRUE(proxy.ok()) << proxy.error();
  std::thread echoing([echo] {
    std::array<char, 64> buf{};
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    ssize_t n;
    while ((n = recvfrom(echo, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize)) > 0 &&
           buf[0] != 'q')
      sendto(echo, buf.data(), static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  });
  sockaddr_in relay = at;
  inet_pton(AF_INET, kRelayHost.c_str(), &relay.sin_addr);
  constexpr int kSent = 400;
  std::vector<std::chrono::steady_clock::time_point> sentAt;
  for (int k = 0; k < kSent; ++k) {
    const std::string payload = "p" + std::to_string(k);
    sentAt.push_back(std::chrono::steady_clock::now());
    sendto(client, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&relay), sizeof relay);
    if (k % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int back = 0, overtaken = 0, last = -1;
  std::chrono::steady_clock::duration quickest = std::chrono::hours(1);
  // Each round trip ends back here or as one of the relay's drops: wait for that, not for a quiet
  // spell, which a loaded machine can make up.
  const auto settled = [&] { return back + static_cast<int>(proxy.value()->dropped()) >= kSent; };
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pollfd p{client, POLLIN, 0};
  while (!settled() && std::chrono::steady_clock::now() < patience) {
    if (poll(&p, 1, 50) <= 0) continue;
    std::array<char, 64> buf{};
    if (recv(client, buf.data(), buf.size() - 1, 0) <= 0) break;
    const int k = std::stoi(buf.data() + 1);
    quickest = std::min(quickest, std::chrono::steady_clock::now() - sentAt[static_cast<std::size_t>(k)]);
    overtaken += k < last ? 1 : 0;
    last = std::max(last, k);
    ++back;
  }
  sendto(echo, "q", 1, 0, reinterpret_cast<sockaddr*>(&at), sizeof at);
  echoing.join();
  close(echo);
  close(client);
  EXPECT_GT(back, kSent * 85 / 100);
  EXPECT_LT(back, kSent * 95 / 100);
  EXPECT_EQ(proxy.value()->dropped(), static_cast<std::uint64_t>(kSent - back)) << "lost only by the dice";
  EXPECT_GE(quickest, std::chrono::milliseconds(160));
  EXPECT_GT(overtaken, 0) << "the jitter reorders";
}

// One `party rooms` and four autoplaying `party play --headless` processes, every datagram between
// them through a relay that drops 5 % and delays each by 100 ms +- 20 ms. The rounds are levels
// whose rounds end when the players are out, which come soonest.
// A killed player's seat is not kept for it here: it is a leaver at once.
class BadLinkMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    rooms_ = std::make_unique<test::ChildProcess>(
        // One game server, so that the proxy in front of it carries every room; the players' own
        // match owner, whose loss hands the match over.
        std::vector<std::string>{PARTY_BIN, "rooms", "--bind", kServerHost, "--advertise", kRelayHost, "--port", "0",
                                 "--shards", "1", "--peer-owner", "--seat-wait", "0", "--data-dir",
                                 (dir_.path() / "rooms").string()},
        kQuietChild);
    const std::string master = rooms_->waitFor("rooms: master on ", seconds(60));
    ASSERT_FALSE(master.empty()) << "the room server did not come up:\n" << rooms_->output();
    const auto colon = master.find(':', master.find(" on "));
    masterPort_ = static_cast<std::uint16_t>(std::stoi(master.substr(colon + 1)));
    const std::string games = rooms_->waitFor("rooms: game server ports ", seconds(10));
    ASSERT_FALSE(games.empty()) << rooms_->output();
    std::vector<std::uint16_t> ports{masterPort_};
    ports.push_back(static_cast<std::uint16_t>(std::stoi(games.substr(games.rfind(' ') + 1))));
    auto proxy = test::UdpFaultProxy::start(kRelayHost, kServerHost, ports, {0.05, 100, 20, 16});
    ASSERT_TRUE(proxy.ok()) << proxy.error();
    proxy_ = std::move(proxy).value();
  }

  // One after another, so that the first is player 1: the room's master client, the match owner,
  // and player k sits in slot k.
  void startPlayers() {
    for (int i = 1; i <= 4; ++i) {
      players_.push_back(std::make_unique<test::ChildProcess>(
          std::vector<std::string>{PARTY_BIN, "play", "--headless", "--autoplay", "--levels", "4,5,6", "--name",
                                   name(i), "--seed", std::to_string(100 + i), "--server",
                                   kRelayHost + ":" + std::to_string(masterPort_), "--data-dir",
                                   (dir_.path() / name(i)).string()},
          kQuietChild));
      ASSERT_FALSE(rooms_->waitFor("player " + std::to_string(i) + " entered", seconds(120)).empty())
          << "player " << i << " did not enter:\n"
          << tail(players_.back()->output()) << "\nthe room server:\n"
          << rooms_->output();
    }
  }

  static std::string name(int slot) {
    static const std::array<std::string, 4> names{"Anna", "Bruno", "Carla", "Dario"};
    return names[static_cast<std::size_t>(slot - 1)];
  }
  test::ChildProcess& player(int slot) { return *players_[static_cast<std::size_t>(slot - 1)]; }

  void killInRoundTwo(int slot) {
    ASSERT_FALSE(player(slot).waitFor("play: round 2 started", kMatchPatience).empty())
        << tail(player(slot).output()) << "\nthe room server:\n"
        << tail(rooms_->output());
    player(slot).kill(SIGKILL);
  }

  // The match the player finished, from the state it printed on leaving.
  nlohmann::json finishedMatch(int slot, std::chrono::steady_clock::time_point deadline) {
    test::ChildProcess& p = player(slot);
    const auto left = std::chrono::duration_cast<seconds>(deadline - std::chrono::steady_clock::now());
    const auto code = p.finish(std::max(left, seconds(1)));
    const std::string out = p.output();
    EXPECT_EQ(code, 0) << name(slot) << ":\n" << tail(out) << "\nthe room server:\n" << tail(rooms_->output());
    const auto brace = out.rfind("\n{");
    if (brace == std::string::npos) return nlohmann::json::object();
    const auto line = nlohmann::json::parse(out.substr(brace + 1, out.find('\n', brace + 1) - brace - 1));
    EXPECT_EQ(line["matches"].size(), 1u) << name(slot) << ": " << line.dump();
    return line["matches"].empty() ? nlohmann::json::object() : line["matches"][0];
  }

  // One patience for all of them, so that a stuck match fails here, with its output, before the
  // test runner's own time limit cuts it off without.
  std::vector<nlohmann::json> finishedMatches(const std::vector<int>& slots) {
    const auto deadline = std::chrono::steady_clock::now() + kMatchPatience;
    std::vector<nlohmann::json> matches;
    for (int slot : slots) matches.push_back(finishedMatch(slot, deadline));
    return matches;
  }

  // Every survivor's match equals the first survivor's in all that is the same for everyone;
  // the killed one, if any, shows as disconnected.
  static void expectAgreement(const std::vector<nlohmann::json>& matches, const std::vector<int>& survivors,
                              int killed) {
    const auto shared = [](const nlohmann::json& m) {
      return nlohmann::json{{"rounds", m.value("rounds", nlohmann::json())},
                            {"totals", m.value("totals", nlohmann::json())},
                            {"placements", m.value("placements", nlohmann::json())},
                            {"names", m.value("names", nlohmann::json())}};
    };
    ASSERT_EQ(matches[0].value("rounds", nlohmann::json::array()).size(), 3u) << matches[0].dump();
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(matches[0]["rounds"][r]["level"], 4 + static_cast<int>(r));
    int owners = 0;
    for (std::size_t k = 0; k < matches.size(); ++k) {
      EXPECT_EQ(shared(matches[k]), shared(matches[0])) << name(survivors[k]) << " and " << name(survivors[0]);
      owners += matches[k].value("owner", false) ? 1 : 0;
    }
    EXPECT_EQ(owners, 1) << "one match owner at the end";
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string expected = slot == killed ? name(slot) + " Disconnected" : name(slot);
      EXPECT_EQ(matches[0]["names"][static_cast<std::size_t>(slot - 1)], expected);
    }
  }

  test::TempDir dir_;
  std::unique_ptr<test::ChildProcess> rooms_;
  std::uint16_t masterPort_ = 0;
  std::unique_ptr<test::UdpFaultProxy> proxy_;
  std::vector<std::unique_ptr<test::ChildProcess>> players_;
};

// The relay path once, with the hardest of its faults: the simulator plays the same line with
// nobody, a player and the match owner killed (PoorLineKills).
TEST_F(BadLinkMatch, TheOthersFinishAlikeWhenTheMatchOwnerIsKilledInRoundTwo) {
  ASSERT_NO_FATAL_FAILURE(startPlayers());
  ASSERT_NO_FATAL_FAILURE(killInRoundTwo(1));
  expectAgreement(finishedMatches({2, 3, 4}), {2, 3, 4}, 1);
  EXPECT_GT(proxy_->dropped(), 0u);
}

}  // namespace
}  // namespace party
