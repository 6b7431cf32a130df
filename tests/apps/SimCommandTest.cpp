#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

struct SimRun {
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::vector<std::string> raw;
};

SimRun sim(const std::string& args) {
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
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') {
      run.lines.push_back(nlohmann::json::parse(line));
      run.raw.push_back(line);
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
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SimCommand, OneClientPlaysAgainstThreeBots) {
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
