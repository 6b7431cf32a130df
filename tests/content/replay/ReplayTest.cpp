#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/client/StatusLine.h"
#include "content/replay/ReplaySession.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/replay/RecordingReader.h"
#include "tests/support/AppFixture.h"

namespace party::content {
namespace {

replay::Recording recording(const test::TempDir& dir, int client) {
  auto r = replay::readRecording(dir.path() / "recs" / ("client" + std::to_string(client) + ".rec"));
  check(r.ok(), "the simulator's recording reads back");
  return std::move(r).value();
}

// Played to the end; with restartAt, played that far first and then again from the start.
std::unique_ptr<ReplaySession> replayed(replay::Recording r, std::size_t restartAt = 0) {
  auto s = ReplaySession::open(std::move(r), {});
  check(s.ok(), "the recording's setup makes a client");
  std::unique_ptr<ReplaySession> session = std::move(s).value();
  if (restartAt > 0) {
    while (session->frame() < restartAt && session->step()) {
    }
    session->restart();
  }
  while (session->step()) {
  }
  return session;
}

// One whole four-player match recorded by every client; the match owner (client 1) and a replica
// (client 2) are made again from their recordings and must reach the same match, to the point.
TEST(Replay, TheOwnerAndAReplicaReachTheirRecordedMatchAgainAndAPartingIsNamed) {
  test::TempDir dir;
  Simulation::Options o;
  o.clients = 4;
  o.seed = 21;
  o.dataDir = dir.path() / "data";
  o.levels = {2, 3, 7};
  o.recordDir = dir.path() / "recs";
  std::filesystem::create_directories(o.recordDir);
  std::string played[2];
  {
    Simulation sim(o, wiring::inMemoryRooms());
    const auto finished = [&] {
      for (int i = 0; i < 4; ++i)
        if (sim.match(i).object().get<MatchRecord>()->finished().empty()) return false;
      return true;
    };
    ASSERT_TRUE(sim.runUntil(finished, 400.0)) << "the recorded match finished";
    sim.run(1.0);
    for (int i = 0; i < 2; ++i) played[i] = matchJson(sim.match(i).object().get<MatchRecord>()->finished()[0]);
  }

  // The owner's, started again halfway as a jump back in the window does.
  replay::Recording owner = recording(dir, 1);
  EXPECT_TRUE(owner.ended);
  const std::size_t half = owner.frames.size() / 2;
  const std::unique_ptr<ReplaySession> first = replayed(std::move(owner), half);
  EXPECT_EQ(first->difference(), std::nullopt);
  ASSERT_EQ(first->replayedResults().size(), 1u);
  // What the simulated client itself finished with, not only what it wrote down.
  EXPECT_EQ(first->replayedResults()[0], played[0]);
  EXPECT_EQ(nlohmann::json::parse(played[0])["rounds"].size(), 3u);

  // The replica's recording with a result the game never reached: the replay still reaches the
  // real one, and the comparison names the changed value.
  replay::Recording replica = recording(dir, 2);
  for (replay::RecordedFrame& f : replica.frames)
    for (std::string& result : f.results) {
      auto j = nlohmann::json::parse(result);
      j["rounds"][1]["points"][2] = 1000;
      result = j.dump();
    }
  const std::unique_ptr<ReplaySession> second = replayed(std::move(replica));
  ASSERT_EQ(second->replayedResults().size(), 1u);
  EXPECT_EQ(second->replayedResults()[0], played[1]);
  EXPECT_FALSE(nlohmann::json::parse(played[1])["owner"].get<bool>());
  const auto d = second->difference();
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->rfind("matches[0].rounds[1].points[2]: recorded 1000, replayed ", 0), 0u) << *d;
}

}  // namespace
}  // namespace party::content
