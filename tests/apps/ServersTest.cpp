// The servers as an operator runs them: metrics a monitoring system reads after real traffic,
// and settings from a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"
#include "tests/support/ChildProcess.h"

namespace party {
namespace {

using std::chrono::seconds;

// The URL a server printed after "PREFIX" (up to the next space).
std::string printedUrl(test::ChildProcess& server, const std::string& prefix) {
  // Empty when the prefix does not show up within the minute; callers check for that before they
  // use the address.
  const std::string line = server.waitFor(prefix, seconds(60));
  const auto at = line.find(prefix);
  if (at == std::string::npos) return {};
  const std::string rest = line.substr(at + prefix.size());
  return rest.substr(0, rest.find(' '));
}

std::string get(const std::string& url) {
  const std::regex split(R"((http://[^/]+)(/.*))");
  std::smatch m;
  if (!std::regex_match(url, m, split)) return {};
  httplib::Client client(m[1].str());
  const auto res = client.Get(m[2].str().c_str());
  // No answer and a status other than 200 both become an empty text, in which sample() finds
  // nothing and returns -1.
  return res && res->status == 200 ? res->body : std::string();
}

struct Ran {
  int status = -1;
  std::string output;
};

Ran run(const std::string& command) {
  Ran r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  // An exit code is 0 to 255, so -1 cannot be mistaken for one; it marks a shell that did not exit
  // normally.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// promtool's verdict on a metrics text: empty when it has nothing to say.
std::string promtoolProblems(const test::TempDir& dir, const std::string& text) {
  const auto file = dir.path() / "metrics.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // promtool reads it. A later call with the same folder overwrites the file.
  std::ofstream(file) << text;
  const Ran r = run("promtool check metrics < " + file.string());
  // A warning with exit code 0 counts as a problem too. Without promtool installed the shell's own
  // error ends up here, so the test fails instead of passing unchecked.
  return r.status == 0 && r.output.empty() ? std::string() : "exit " + std::to_string(r.status) + ": " + r.output;
}

// The value of one series, exactly as named with its labels; -1 when it is not there.
double sample(const std::string& text, const std::string& series) {
  // The newline in front and the space behind keep longer names that contain this one from
  // matching. Both are skipped to reach the number, hence the + 2: in "x 1\na_total 5" the match
  // is at 3, and 3 + 7 + 2 = 12 is the "5".
  const auto at = text.find("\n" + series + " ");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + series.size() + 2));
}

TEST(Servers, TheAccountsServerCountsASimulatedMatchsRequestsInMetricsPromtoolAccepts) {
  test::TempDir dir;
  test::ChildProcess accounts({PARTY_BIN, "accounts", "--port", "0", "--metrics", "127.0.0.1:0", "--data-dir",
                               (dir.path() / "accounts").string()});
  // The prefix takes in "http" to tell this line from the metrics one, so it is put back in front
  // of the "://..." that remains.
  const std::string page = "http" + printedUrl(accounts, "accounts: http");  // "...PORT/ is the leaderboard page"
  const std::string metrics = printedUrl(accounts, "accounts: metrics on ");
  ASSERT_FALSE(page.empty() || metrics.empty()) << accounts.output();

  // run() returns once the simulation has ended, so the counters read below cover all its
  // requests. The page's closing slash is dropped for --accounts.
  const Ran sim =
      run("ASAN_OPTIONS=detect_leaks=0 " + std::string(PARTY_BIN) +
          " sim --clients 4 --seed 5 --seconds 400 --accounts " + page.substr(0, page.size() - 1) + " --keys " +
          (dir.path() / "accounts" / "accounts-keys.json").string() + " --data-dir " + (dir.path() / "sim").string());
  ASSERT_NE(sim.output.find("agreement 1.000: 4 of 4"), std::string::npos) << sim.output;

  const std::string text = get(metrics);
  EXPECT_EQ(promtoolProblems(dir, text), "");
  EXPECT_EQ(sample(text, R"(party_accounts_requests_total{method="POST",route="/v1/login",status="200"})"), 8) << text;
  EXPECT_GE(sample(text, R"(party_accounts_request_duration_seconds_count{method="POST",route="/v1/signin"})"), 4);
  EXPECT_GE(sample(text, "party_accounts_db_pool_wait_seconds_count"), 4);
  get(page + "no/such/route");
  // The metrics are fetched again, since text was read before the stray request.
  EXPECT_EQ(sample(get(metrics), R"(party_accounts_requests_total{method="GET",route="other",status="404"})"), 1)
      << "a stranger's path is counted under one label";
}

// The state a game printed as it left (its last line of JSON), with its finished matches.
nlohmann::json finalState(FILE* player) {
  // Each line that begins with a brace replaces the one before, so the last wins. The buffer has
  // to hold that line whole: a longer one would be cut at 65535 characters and not parse.
  std::string last;
  std::array<char, 1 << 16> buf{};
  while (std::fgets(buf.data(), buf.size(), player))
    if (buf[0] == '{') last = buf.data();
  pclose(player);
  // With exceptions off, empty or broken text gives a discarded value, which the caller's
  // is_object() check reports.
  return nlohmann::json::parse(last, nullptr, false);
}

TEST(Servers, AMatchOnTheRoomServerShowsInItsMetricsAndFinishesThroughItsDrain) {
  test::TempDir dir;
  test::ChildProcess rooms({PARTY_BIN, "rooms", "--port", "0", "--metrics", "127.0.0.1:0", "--drain-seconds", "600",
                            "--data-dir", (dir.path() / "rooms").string()});
  std::string master = printedUrl(rooms, "rooms: master on ");
  master = master.substr(0, master.find(','));
  const std::string metrics = printedUrl(rooms, "rooms: metrics on ");
  ASSERT_FALSE(master.empty() || metrics.empty()) << rooms.output();

  std::vector<FILE*> players;
  for (int i = 0; i < 4; ++i) {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) +
                            " play --headless --autoplay --server " + master + " --data-dir " +
                            (dir.path() / ("p" + std::to_string(i))).string() + " 2>/dev/null";
    players.push_back(popen(cmd.c_str(), "r"));
    // Waiting for each entry before the next start keeps the players' numbers in starting order.
    ASSERT_FALSE(rooms.waitFor("player " + std::to_string(i + 1) + " entered", seconds(60)).empty());
  }
  // Once the avatars are in play their ticks pass through; read while the match is on. Ticks flow
  // from the seats already, so on a slow machine they can pass 100 before the games close the room.
  std::string text;
  const auto until = std::chrono::steady_clock::now() + seconds(120);
  // A series that is not there yet reads as -1 and so keeps the loop going. After 120 seconds it
  // gives up, and the checks below report on the last text read.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    text = get(metrics);
  } while ((sample(text, "party_rooms_tick_relay_seconds_count") < 100 ||
            sample(text, R"(party_rooms_rooms{state="closed"})") < 1) &&
           std::chrono::steady_clock::now() < until);

  EXPECT_EQ(promtoolProblems(dir, text), "");
  EXPECT_GE(sample(text, "party_rooms_tick_relay_seconds_count"), 100) << text;
  EXPECT_EQ(sample(text, R"(party_rooms_rooms{state="closed"})"), 1) << text;
  EXPECT_EQ(sample(text, "party_rooms_players"), 4);
  EXPECT_GE(sample(text, "party_rooms_connections_total"), 8) << "four on the master, four on a game server";
  EXPECT_GE(sample(text, R"(party_rooms_directory_round_trip_seconds_count{operation="redeem"})"), 4);
  EXPECT_EQ(sample(text, "party_rooms_hosted_matches"), 1) << "the room server hosts the match";

  // A restart during the match: the match plays to its end, then the server exits by itself.
  rooms.kill(SIGTERM);
  // Reading a game's output to its end waits for that game to leave, so after this loop only the
  // server is still to exit.
  for (FILE* p : players) {
    const nlohmann::json state = finalState(p);
    ASSERT_TRUE(state.is_object()) << "a game printed no state";
    // A missing list counts as empty, so the size check fails with the state printed.
    EXPECT_EQ(state.value("matches", nlohmann::json::array()).size(), 1u) << state.dump();
  }
  EXPECT_EQ(rooms.finish(seconds(60)), 0);
  EXPECT_NE(rooms.output().find("event=draining rooms=1"), std::string::npos) << rooms.output();
  EXPECT_EQ(rooms.output().find("drain_cut"), std::string::npos);
}

TEST(Servers, SettingsComeFromTheConfigFileAndTheCommandLineWins) {
  test::TempDir dir;
  const auto config = dir.path() / "rooms.conf";
  std::ofstream(config) << "# a room server\nbind = \"127.0.0.1\"\nport = 1\nshards = 2\n";
  test::ChildProcess rooms(
      {PARTY_BIN, "rooms", "--config", config.string(), "--port", "0", "--data-dir", dir.path().string()});
  const std::string ready = rooms.waitFor("rooms: master on ", seconds(60));
  EXPECT_NE(ready.find("127.0.0.1:"), std::string::npos) << ready;
  EXPECT_EQ(ready.find("127.0.0.1:1,"), std::string::npos) << "the flag's port wins: " << ready;
  EXPECT_NE(ready.find("2 game server(s)"), std::string::npos) << "the file's shards: " << ready;

  struct Bad {
    std::string text, says;
  };
  for (const Bad& bad : {Bad{"prot = 7350\n", "rooms.conf:1: no setting is called \"prot\""},
                         Bad{"\nport = 99999\n", "rooms.conf:2: --port: Value 99999 not in range"},
                         Bad{"port\n", "rooms.conf:1: expected name = value"}}) {
    // Opening the file empties it, so each case holds its own text and nothing of the one before.
    std::ofstream(config) << bad.text;
    const Ran r = run(std::string(PARTY_BIN) + " rooms --config " + config.string());
    EXPECT_NE(r.status, 0) << bad.text;
    EXPECT_NE(r.output.find(bad.says), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace party
