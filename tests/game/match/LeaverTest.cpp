#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"
#include "tests/support/FourClients.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;
using Phase = Multiplayer::Phase;

// Four clients playing one match of three timed rounds, some of whom go away during it.
class Leavers : public ::testing::Test {
 protected:
  // A dropped player's seat is not kept here: what follows is the same once the wait runs out.
  explicit Leavers(std::vector<int> levels = {2, 1, 3})
      : sim(test::fourClients(dir.path(), std::move(levels)), wiring::inMemoryRooms({}, {}, 0)) {}

  std::vector<int> remaining() {
    std::vector<int> out;
    for (int i = 0; i < sim.size(); ++i)
      if (!sim.left(i)) out.push_back(i);
    return out;
  }
  int owner() {
    for (int i : remaining())
      if (sim.match(i).matchOwner()) return i;
    return -1;
  }
  bool everyone(const std::function<bool(Multiplayer&)>& cond) {
    for (int i : remaining())
      if (!cond(sim.match(i))) return false;
    return true;
  }
  // Steps until every remaining client is in the phase of the round (1..3).
  bool reach(Phase phase, int round, double seconds = 120.0) {
    return sim.runUntil(
        [&] {
          return everyone([&](Multiplayer& m) {
            const int drawn = (m.state().LvRound1 != -1) + (m.state().LvRound2 != -1) + (m.state().LvRound3 != -1);
            return m.phase() == phase && drawn == round;
          });
        },
        seconds);
  }
  // The owner of the moment hands out distinct scores in every round, so the rankings differ.
  void scoreRounds(
      double seconds, const std::function<bool()>& done = [] { return false; }) {
    const double end = sim.seconds() + seconds;
    while (sim.seconds() < end && !done()) {
      const int o = owner();
      if (o >= 0 && sim.match(o).phase() == Phase::Play) {
        Multiplayer& m = sim.match(o);
        const int round = (m.state().LvRound1 != -1) + (m.state().LvRound2 != -1) + (m.state().LvRound3 != -1);
        for (int s = 0; s < 4; ++s)
          changeState(m, [&](MatchState& st) { st.PuntAttualiRound[Slot(s + 1)] = (s + round) % 4 * 3; });
      }
      sim.step();
    }
  }
  const MatchRecord& record(int i) { return *sim.match(i).object().get<MatchRecord>(); }
  std::string nameOf(int client) { return sim.client(client).app->get<NetClient>().nickname(); }
  // Every remaining client finished the match, with the same rounds and totals.
  void expectSameResults() {
    const std::vector<int> left = remaining();
    ASSERT_FALSE(left.empty());
    for (int i : left) ASSERT_EQ(record(i).finished().size(), 1u) << "client " << i + 1 << " finished its match";
    const MatchRecord::MatchResult& first = record(left[0]).finished()[0];
    EXPECT_GT(std::set<int>(first.totals.begin(), first.totals.end()).size(), 1u) << "the rounds were ranked";
    for (int i : left) {
      const MatchRecord::MatchResult& r = record(i).finished()[0];
      EXPECT_EQ(r.totals, first.totals) << "client " << i + 1;
      EXPECT_EQ(r.placements, first.placements) << "client " << i + 1;
      ASSERT_EQ(r.rounds.size(), first.rounds.size());
      for (std::size_t k = 0; k < r.rounds.size(); ++k) EXPECT_EQ(r.rounds[k].points, first.rounds[k].points);
    }
  }

  test::TempDir dir;
  Simulation sim;
};

TEST_F(Leavers, ALeaverInRoundTwoIsMarkedOnceOnEveryClientAndStaysOut) {
  ASSERT_TRUE(reach(Phase::Play, 2, 240));
  const int leaver = (owner() + 1) % 4;
  const int slot = sim.match(leaver).seats().NumGiocatore;
  const std::string name = nameOf(leaver);
  sim.leave(leaver);
  sim.run(3.0);
  for (int i : remaining()) {
    const UIText& text = *sim.match(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)];
    EXPECT_EQ(text.text, name + " Disconnected") << "client " << i + 1;
    EXPECT_EQ(text.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(sim.match(i).isOut(slot)) << "the owner's fall flag reaches client " << i + 1;
  }
  ASSERT_TRUE(reach(Phase::Play, 3));
  sim.run(1.0);
  for (int i : remaining()) {
    EXPECT_EQ(sim.match(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text, name + " Disconnected")
        << "marked once, through a new round";
    EXPECT_TRUE(sim.match(i).isOut(slot)) << "still out after the countdown cleared the flags";
    EXPECT_EQ(sim.match(i).state().LvRound3, 3) << "three players left play on";
  }
}

// The server hears nothing from it for a while and drops it: to the others it is a leaver like one
// who closed the game.
TEST_F(Leavers, APlayerWhoseNetworkIsLostLeavesLikeAnyOther) {
  ASSERT_TRUE(reach(Phase::Play, 1));
  const int quiet = (owner() + 1) % 4;
  const int slot = sim.match(quiet).seats().NumGiocatore;
  const std::string name = nameOf(quiet);
  sim.loseNetwork(quiet);
  sim.run(5.0);
  const int o = owner();
  EXPECT_EQ(sim.match(o).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text, name)
      << "not yet: it may come back";
  sim.run(8.0);
  for (int i : remaining()) {
    if (i == quiet) continue;
    EXPECT_EQ(sim.match(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text, name + " Disconnected")
        << "client " << i + 1;
    EXPECT_TRUE(sim.match(i).isOut(slot));
  }
}

// The match owner goes during the exploding tiles. The players stand on their spawns from the
// start of play and move only when a test walks them: wandering, they would walk into blasts or
// off the grid as the random draws fall, and the round might end before the owner goes.
class OwnerGoneOnTheTiles : public Leavers {
 protected:
  OwnerGoneOnTheTiles() : Leavers({5, 4, 6}) {}
  void SetUp() override {
    ASSERT_TRUE(reach(Phase::Play, 1));
    for (int i = 0; i < sim.size(); ++i) {
      sim.match(i).object().get<content::Autoplay>()->setEnabled(false);
      walk(i, {0.0f, 0.0f});
    }
  }
  void walk(int client, glm::vec2 stick) { sim.client(client).app->get<Input>().setStick(stick); }
  // Cuts the owner's line; the other three clients.
  std::vector<int> silenceOwner() {
    const int silent = owner();
    sim.loseNetwork(silent);
    std::vector<int> others;
    for (int i = 0; i < 4; ++i)
      if (i != silent) others.push_back(i);
    return others;
  }
  bool roundEndsFor(const std::vector<int>& clients) {
    return sim.runUntil(
        [&] {
          return std::all_of(clients.begin(), clients.end(),
                             [&](int i) { return sim.match(i).phase() == Phase::Results; });
        },
        30.0);
  }
};

// The number of explosions per tick lives on the owner alone; the next owner goes on from it.
TEST_F(OwnerGoneOnTheTiles, TheNextOwnerGoesOnWithTheExplosionsPerTick) {
  sim.run(3.0);
  const int old = owner();
  const int count = sim.match(old).levelParts().Livello5.BombeAttivabili;
  ASSERT_EQ(count, 2) << "the tick on entering play and one more";
  sim.leave(old);
  sim.run(0.5);
  const int next = owner();
  ASSERT_GE(next, 0);
  ASSERT_EQ(sim.match(next).phase(), Phase::Play);
  EXPECT_EQ(sim.match(next).levelParts().Livello5.BombeAttivabili, count);
}

// The first two ticks (their blasts live until 3.5 s into play) keep off the spawn tiles and
// their neighbours; the other tiles explode as before.
TEST_F(OwnerGoneOnTheTiles, TheFirstExplosionsSpareTheSpawnTiles) {
  Multiplayer& m = sim.match(owner());
  std::vector<Vec3> spawns;
  for (int slot = 1; slot <= 4; ++slot) {
    const SceneObject* spawn = m.interface().Livelli[5]->findChild("Spawn" + std::to_string(slot));
    ASSERT_NE(spawn, nullptr);
    spawns.push_back(spawn->transform().position());
  }
  std::set<const SceneObject*> seen;
  int nearSpawn = 0;
  for (int step = 0; step < 40; ++step) {
    for (const SceneObject* blast : m.app().scene().findAllWithTag("Esplosione")) {
      if (!seen.insert(blast).second) continue;
      const Vec3 at = blast->transform().position();
      for (const Vec3& s : spawns)
        if (std::abs(at.x - s.x) < 3.0f && std::abs(at.z - s.z) < 3.0f) ++nearSpawn;  // a tile is 2.5 m
    }
    sim.run(0.1);
  }
  ASSERT_EQ(m.levelParts().Livello5.BombeAttivabili, 2);
  EXPECT_EQ(seen.size(), 3u) << "one explosion, then two, elsewhere";
  EXPECT_EQ(nearSpawn, 0);
}

// Its game dies, and the server drops it only after ten silent seconds. Meanwhile the others walk
// off the grid, and nobody is there to judge the fall.
TEST_F(OwnerGoneOnTheTiles, FallsNobodyJudgedAreJudgedByTheNextOwnerAndTheRoundEnds) {
  const std::vector<int> others = silenceOwner();
  for (int i : others) walk(i, {0.0f, 1.0f});
  sim.run(6.0);
  for (int i : others) {
    Multiplayer& m = sim.match(i);
    walk(i, {0.0f, 0.0f});
    EXPECT_LT(m.avatarOf(m.seats().NumGiocatore)->transform().position().y, -8.0f) << "client " << i + 1 << " fell";
    EXPECT_FALSE(m.isOut(m.seats().NumGiocatore)) << "nobody judged it yet";
  }
  ASSERT_TRUE(roundEndsFor(others)) << "the round waited for avatars that went on falling";
  for (int i : others)
    for (int slot = 1; slot <= 4; ++slot)
      EXPECT_TRUE(sim.match(i).isOut(slot)) << "client " << i + 1 << " slot " << slot;
}

// One of them never saw the countdown end before the owner went: the silent owner holds it in the
// countdown no longer than its own clock does, and the round the new owner judges is the one it
// plays.
TEST_F(OwnerGoneOnTheTiles, AClientStillInTheCountdownPlaysTheRoundTheNewOwnerJudges) {
  const std::vector<int> others = silenceOwner();
  const int late = *std::max_element(others.begin(), others.end(), [&](int a, int b) {
    return sim.match(a).seats().NumGiocatore < sim.match(b).seats().NumGiocatore;  // not the next master
  });
  Multiplayer& l = sim.match(late);
  setFlag(l, &PhaseFlags::RoundInCorso, false);
  setFlag(l, &PhaseFlags::IniziaRound, true);
  changeState(l, [&](MatchState& st) { st.TempoSelLivello = 0.3f; });
  for (int i : others)
    if (i != late) walk(i, {0.0f, 1.0f});
  sim.run(6.0);
  for (int i : others) walk(i, {0.0f, 0.0f});
  ASSERT_EQ(l.phase(), Phase::Play);
  ASSERT_TRUE(roundEndsFor(others)) << "client " << late + 1 << " is in " << l.phaseName();
  for (int i : others) EXPECT_EQ(sim.match(i).state().LivelloSel, 5) << "client " << i + 1 << " ended this round";
}

// Round one's end is the last: the placement and the coins come with it.
TEST_F(Leavers, TheLastPlayerLeftAloneInRoundOneEndsTheMatchThere) {
  ASSERT_TRUE(reach(Phase::Play, 1));
  const int first = (owner() + 1) % 4;
  sim.leave(first);
  sim.run(3.0);
  EXPECT_TRUE(everyone([](Multiplayer& m) { return m.state().LvRound2 == -1; })) << "three left: nothing cut short";
  const int stays = (owner() + 2) % 4;
  for (int i : remaining())
    if (i != stays) sim.leave(i);  // the owner among them
  ASSERT_EQ(remaining(), std::vector<int>{stays});
  sim.run(1.0);
  Multiplayer& alone = sim.match(stays);
  EXPECT_TRUE(alone.matchOwner()) << "the room's last player holds the controller";
  EXPECT_EQ((std::array<int, 3>{alone.state().LvRound1, alone.state().LvRound2, alone.state().LvRound3}),
            (std::array<int, 3>{10, 10, 10}));
  ASSERT_TRUE(sim.runUntil([&] { return !record(stays).finished().empty(); }, 120.0));
  const MatchRecord::MatchResult& r = record(stays).finished()[0];
  EXPECT_EQ(r.rounds.size(), 1u);
  EXPECT_FALSE(r.Posizione.empty());
  EXPECT_GT(r.SoldiPartita, 0) << "coins by placement";
  const std::size_t own = static_cast<std::size_t>(alone.seats().NumGiocatore - 1);
  for (std::size_t k = 0; k < 4; ++k)
    if (k != own) {
      EXPECT_NE(r.names[k].find(" Disconnected"), std::string::npos) << r.names[k];
    }
}

struct OwnerLeaves {
  Phase phase;
  int round;
  float MatchState::*timer;  // what the owner alone counts in that phase, if anything
};

class OwnerLeaving : public Leavers, public ::testing::WithParamInterface<OwnerLeaves> {};

TEST_P(OwnerLeaving, TheNewOwnerCarriesOnAndEveryoneEndsWithTheSameResults) {
  const OwnerLeaves c = GetParam();
  while (!reach(c.phase, c.round, 0.0)) {
    ASSERT_LT(sim.seconds(), 400.0) << "the phase never came";
    scoreRounds(1.0 / 60.0);
  }
  const int old = owner();
  ASSERT_GE(old, 0);
  const float before = c.timer ? sim.match(old).state().*c.timer : 0.0f;
  const int oldSlot = sim.match(old).seats().NumGiocatore;
  sim.leave(old);
  sim.run(2.0);
  const int next = owner();
  ASSERT_GE(next, 0) << "another client holds the controller";
  const std::vector<int> left = remaining();
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [&](int i) { return sim.match(i).matchOwner(); }), 1);
  if (c.timer) {
    EXPECT_LT(sim.match(next).state().*c.timer, before - 1.0f) << "its timers run on";
  }
  scoreRounds(400.0 - sim.seconds(), [&] {
    for (int i : remaining())
      if (record(i).finished().empty()) return false;
    return true;
  });
  expectSameResults();
  // The match-end screen clears every seat, the owner's first: nobody else is a leaver for that.
  for (int i : remaining())
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string& name = record(i).finished().at(0).names[static_cast<std::size_t>(slot - 1)];
      EXPECT_EQ(name.find(" Disconnected") != std::string::npos, slot == oldSlot) << name;
    }
}

std::string phaseOf(const ::testing::TestParamInfo<OwnerLeaves>& param) {
  switch (param.param.phase) {
    case Phase::Countdown:
      return "Countdown";
    case Phase::Play:
      return "Play";
    default:
      return "Results";
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, OwnerLeaving,
                         ::testing::Values(OwnerLeaves{Phase::Countdown, 1, &MatchState::TempoSelLivello},
                                           OwnerLeaves{Phase::Play, 2, &MatchState::TempoLivello},
                                           OwnerLeaves{Phase::Results, 2, nullptr}),
                         phaseOf);

}  // namespace
}  // namespace party
