#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/client/StatusLine.h"
#include "content/replay/ReplaySession.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/replay/RecordingReader.h"
#include "tests/support/AppFixture.h"

namespace party::content {
namespace {

replay::Recording recording(const test::TempDir& dir, int client, const std::string& part = {}) {
  auto r = replay::readRecording(dir.path() / "recs" / ("client" + std::to_string(client) + part + ".rec"));
  check(r.ok(), "the simulator's recording reads back");
  return std::move(r).value();
}

// Four clients, each recording into dir/recs.
Simulation::Options recordedMatch(const test::TempDir& dir) {
  Simulation::Options o;
  o.clients = 4;
  o.seed = 21;
  o.dataDir = dir.path() / "data";
  o.levels = {2, 3, 7};
  o.recordDir = dir.path() / "recs";
  std::filesystem::create_directories(o.recordDir);
  return o;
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
  const Simulation::Options o = recordedMatch(dir);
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

// A game killed in round 2 and started again on its data folder: its second recording goes back to
// the seat and reaches the match's end as it did, and no recording holds the seat's secret.
TEST(Replay, AGameBackOnItsSeatReplaysToItsResults) {
  test::TempDir dir;
  const Simulation::Options o = recordedMatch(dir);
  std::string played;
  std::string ticket;
  {
    Simulation sim(o, wiring::inMemoryRooms());
    ASSERT_TRUE(sim.runUntil([&] { return sim.match(2).state().LvRound2 != -1; }, 200.0));
    ticket = sim.client(2).app->get<NetClient>().keptSeat().ticket;
    sim.leave(2);
    sim.run(4.0);
    sim.rejoin(2);
    ASSERT_TRUE(sim.runUntil([&] { return !sim.match(2).object().get<MatchRecord>()->finished().empty(); }, 400.0));
    sim.run(1.0);
    played = matchJson(sim.match(2).object().get<MatchRecord>()->finished()[0]);
  }
  ASSERT_EQ(ticket.size(), wire::kTicketLength);
  replay::Recording back = recording(dir, 3, ".after1");
  EXPECT_TRUE(back.ended);
  const std::unique_ptr<ReplaySession> session = replayed(std::move(back));
  EXPECT_EQ(session->difference(), std::nullopt);
  ASSERT_EQ(session->replayedResults().size(), 1u);
  EXPECT_EQ(session->replayedResults()[0], played);
  for (const char* part : {"", ".after1"}) {
    int seatsKept = 0;
    for (const replay::RecordedFrame& f : recording(dir, 3, part).frames)
      for (const replay::LinkPoll& poll : f.polls)
        for (const wire::NetEvent& e : poll.events)
          if (auto kept = wire::decode<wire::SeatKept>(e.data)) {
            ++seatsKept;
            EXPECT_NE(kept->ticket, ticket) << "client3" << part;
          }
    EXPECT_EQ(seatsKept, 1) << "client3" << part << " was given its seat once";
  }
}

}  // namespace
}  // namespace party::content
