/*
 * Runs the sim command as a child process and judges it by what it prints: one JSON object for
 * each client and a closing agreement line. sim() starts every run on a fresh data directory and
 * sorts the output into those two kinds. The tests cover seating with four clients and with bots,
 * whole matches checked against the scoring rules, a lossy line, and arguments that must be
 * refused. Seeds are passed where a run should draw the same way each time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

struct SimRun {
  // The raw status from pclose, or -1 if the command could not be started; only zero against
  // non-zero is meaningful here.
  int status = -1;
  std::vector<nlohmann::json> lines;
  // The same lines as in "lines", at the same index, but as text: nlohmann::json sorts keys when
  // it parses, so field order can only be checked here.
  std::vector<std::string> raw;
  std::string agreement;  // the summary line
};

SimRun sim(const std::string& args) {
  // Lives until sim() returns, which is after pclose has waited for the process, so the directory
  // outlasts its user.
  test::TempDir dir;
  const std::string cmd = std::string(PARTY_BIN) + " sim " + args + " --data-dir " + dir.path().string();
  SimRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  std::string out;
  while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  run.status = pclose(pipe);
  std::istringstream in(out);
  // Lines that are neither a state nor the agreement are dropped. A line opening with a brace must
  // be complete JSON, or parse throws and the test fails.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') {
      run.lines.push_back(nlohmann::json::parse(line));
      run.raw.push_back(line);
    } else if (line.starts_with("agreement")) {
      run.agreement = line;
    }
  return run;
}

TEST(SimCommand, FourClientsSeatTogetherAndAgree) {
  const SimRun run = sim("--clients 4 --seconds 8 --seed 5");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 4u);
  int owners = 0;
  std::vector<int> slots;
  for (const auto& l : run.lines) {
    EXPECT_EQ(l["phase"], "Seated");
    EXPECT_EQ(l["seats"], nlohmann::json({1, 2, 3, 4}));
    EXPECT_EQ(l["bots"], nlohmann::json({false, false, false}));
    EXPECT_EQ(l["avatars"], 4);
    owners += l["owner"].get<bool>() ? 1 : 0;
    slots.push_back(l["NumGiocatore"]);
  }
  EXPECT_EQ(owners, 1) << "one match owner";
  // Clients may be seated in any order, so the slots are sorted first. A vector, unlike a set,
  // also shows a slot given out twice.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SimCommand, OneClientPlaysAgainstThreeBots) {
  // A lone client waits 30 s for its bots, so 36 s leaves a few seconds for everyone to be seated.
  const SimRun run = sim("--clients 1 --seconds 36");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto& l = run.lines[0];
  EXPECT_EQ(l["phase"], "Seated");
  EXPECT_EQ(l["NumGiocatore"], 1);
  EXPECT_EQ(l["seats"], nlohmann::json({1, 0, 0, 0}));
  EXPECT_EQ(l["bots"], nlohmann::json({true, true, true}));
  // The player's own seat shows its signed-out nickname once its avatar has handled its name.
  EXPECT_EQ(l["names"][0].get<std::string>().rfind("unknown", 0), 0u) << l["names"];
  EXPECT_EQ(l["names"][1], "Bot2");
  EXPECT_EQ(l["names"][2], "Bot3");
  EXPECT_EQ(l["names"][3], "Bot4");
  EXPECT_EQ(l["avatars"], 4);
  EXPECT_TRUE(l["owner"].get<bool>());
  EXPECT_EQ(run.raw[0].find("{\"client\":1,\"phase\""), 0u) << "fields keep their order";
}

}  // namespace
}  // namespace party

namespace party {
namespace {

// Coins by final place, first to fourth.
const std::array<int, 4> kCoins{50, 40, 30, 20};

// One finished match of the report, checked against the round and placement tables.
void expectWholeMatch(const nlohmann::json& match, const std::vector<int>& levels) {
  ASSERT_EQ(match["rounds"].size(), 3u) << match.dump();
  std::array<int, 4> totals{};
  for (std::size_t r = 0; r < 3; ++r) {
    const auto& round = match["rounds"][r];
    EXPECT_EQ(round["level"], levels[r]);
    const auto scores = round["scores"].get<std::array<int, 4>>();
    const auto points = round["points"].get<std::array<int, 4>>();
    const std::set<int> distinct(scores.begin(), scores.end());
    // True only for two against two, such as 50, 50, 20, 20. With 50, 20, 20, 20 there are also
    // two distinct scores, but scores[0] occurs once, so the ordinary rule applies.
    const bool twoPairs = distinct.size() == 2 && std::count(scores.begin(), scores.end(), scores[0]) == 2;
    for (std::size_t k = 0; k < 4; ++k) {
      // Counts the different scores above this one, not the players, so a tie does not push those
      // below it further down.
      const auto above = std::count_if(distinct.begin(), distinct.end(), [&](int s) { return s > scores[k]; });
      // Each distinct higher score costs 20 points: 90, 70, 70, 10 earn 80, 60, 60, 40. Two pairs
      // are the exception, the lower pair getting 40 where the rule would give 60: 50, 50, 20, 20
      // earn 80, 80, 40, 40.
      EXPECT_EQ(points[k], twoPairs && above == 1 ? 40 : 80 - 20 * static_cast<int>(above)) << round.dump();
      totals[k] += points[k];
    }
  }
  EXPECT_EQ(match["totals"].get<decltype(totals)>(), totals);
  const auto placements = match["placements"].get<std::array<std::string, 4>>();
  // A placement is one digit and the degree sign. The sign takes more than one byte in UTF-8, so
  // all that follows the digit is compared.
  EXPECT_EQ(placements[0].substr(1), "°");
  const std::string sentence = match["Posizione"];
  const std::array<std::string, 4> sentences{"you finished first", "you finished second", "you finished third",
                                             "you finished fourth"};
  // The sentence's position gives the place counted from 0; "you finished second" gives 1, hence
  // "2°" and 40 coins. An unknown sentence gives 4, and the assertion below stops before kCoins is
  // read past its end.
  const auto place = std::find(sentences.begin(), sentences.end(), sentence) - sentences.begin();
  ASSERT_LT(place, 4) << sentence;
  EXPECT_EQ(placements[0], std::to_string(place + 1) + "°") << "the lone player sits in slot 1";
  EXPECT_EQ(match["SoldiPartita"], kCoins[static_cast<std::size_t>(place)]);
}

TEST(SimCommand, AForcedDrawPlaysWholeMatchesAgainstTheBots) {
  const SimRun run = sim("--clients 1 --seconds 560 --seed 4 --levels 0,2,7 --matches 2");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto& l = run.lines[0];
  ASSERT_EQ(l["matches"].size(), 2u) << l.dump();
  int coins = 0;
  for (const auto& match : l["matches"]) {
    expectWholeMatch(match, {0, 2, 7});
    // The balance starts at zero in the fresh data directory and must grow by each match's
    // winnings: 50 and then 30 should read 50 and then 80.
    coins += match["SoldiPartita"].get<int>();
    EXPECT_EQ(match["SoldiTotali"], coins) << "the balance after each match";
  }
  EXPECT_EQ(l["LvRound"], nlohmann::json({-1, -1, -1})) << "back in the menu, nothing drawn";
  EXPECT_EQ(run.agreement, "agreement 1.000: 1 of 1 clients finished the match owner's 2 matches");
}

// Over a slow line each client presses "Play" only once the one before is in its room: pressed
// on a fixed beat, they made rooms of their own.
TEST(SimCommand, OverAPoorLineFourClientsStillMeetInOneRoom) {
  const SimRun run = sim("--clients 4 --seconds 12 --seed 1 --loss 0.05 --delay-ms 100 --jitter-ms 20");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 4u);
  for (const auto& l : run.lines) {
    EXPECT_EQ(l["phase"], "Seated") << l.dump();
    EXPECT_EQ(l["seats"], nlohmann::json({1, 2, 3, 4}));
    EXPECT_EQ(l["avatars"], 4);
  }
  // Without --matches the target is a single match, and the summary still counts all four clients
  // although none has finished.
  EXPECT_EQ(run.agreement, "agreement 0.000: 0 of 4 clients finished the match owner's 1 match")
      << "no match has ended yet";
}

TEST(SimCommand, FaultsOutsideTheirRangeAreRefused) {
  // Loss is tried beyond both ends of 0 to 1, the delays below zero and one far too long. The
  // missing state lines show that the run was refused and did not merely end badly.
  for (const char* bad : {"--loss 1.5", "--loss -0.1", "--delay-ms -5", "--jitter-ms -1", "--delay-ms 20000"}) {
    const SimRun run = sim(std::string("--clients 1 --seconds 1 ") + bad);
    EXPECT_NE(run.status, 0) << bad;
    EXPECT_TRUE(run.lines.empty()) << bad;
  }
}

TEST(SimCommand, LevelsMustBeKnownAndEachNamedOnce) {
  // A level named twice, an unknown level, and four levels for a match of three rounds.
  for (const char* bad : {"--levels 2,2", "--levels 9", "--levels 0,1,2,3"}) {
    const SimRun run = sim(std::string("--clients 1 --seconds 1 ") + bad);
    EXPECT_NE(run.status, 0) << bad;
    EXPECT_TRUE(run.lines.empty()) << bad;
  }
}

}  // namespace
}  // namespace party
