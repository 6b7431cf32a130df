#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/characters/TransformViewFix.h"
#include "game/match/Multiplayer.h"
#include "game/match/StreamChecks.h"
#include "platform/app/App.h"
#include "platform/app/Service.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"
#include "tests/support/FourClients.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;
using Phase = Multiplayer::Phase;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A modified game's own avatar: in place of its body it streams `body`.
class HostileBody : public Component, public StreamObserver {
 public:
  StreamChecks::Body body;
  void OnStreamTick(StateStream& stream, const TickInfo&) override {
    if (!stream.isWriting()) return;
    stream.writeVec3(body.position);
    stream.writeQuat(body.rotation);
    stream.writeVec3(body.velocity);
  }
};

// Four clients playing; the tests make one of them hostile.
class HostileStreams : public ::testing::Test {
 protected:
  explicit HostileStreams(std::vector<int> levels)
      : sim(test::fourClients(dir.path(), std::move(levels)), wiring::inMemoryRooms()) {}

  int owner() {
    for (int i = 0; i < 4; ++i)
      if (sim.match(i).matchOwner()) return i;
    return -1;
  }
  int drawn(const Multiplayer& m) {
    return (m.state().LvRound1 != -1) + (m.state().LvRound2 != -1) + (m.state().LvRound3 != -1);
  }
  bool reach(const std::vector<int>& clients, Phase phase, int round, double seconds) {
    return sim.runUntil(
        [&] {
          return std::all_of(clients.begin(), clients.end(),
                             [&](int i) { return sim.match(i).phase() == phase && drawn(sim.match(i)) == round; });
        },
        seconds);
  }
  std::vector<int> allBut(int client) {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i)
      if (i != client) out.push_back(i);
    return out;
  }
  const MatchRecord& record(int i) { return *sim.match(i).object().get<MatchRecord>(); }
  bool finished(const std::vector<int>& clients, double seconds) {
    return sim.runUntil(
        [&] {
          return std::all_of(clients.begin(), clients.end(), [&](int i) { return !record(i).finished().empty(); });
        },
        seconds);
  }
  // The clients ended the match with the same rounds, and every round's points are in the totals.
  void expectSameResults(const std::vector<int>& clients) {
    const MatchRecord::MatchResult& first = record(clients[0]).finished().at(0);
    ASSERT_EQ(first.rounds.size(), 3u);
    int points = 0;
    for (const auto& round : first.rounds) points += std::accumulate(round.points.begin(), round.points.end(), 0);
    EXPECT_EQ(std::accumulate(first.totals.begin(), first.totals.end(), 0), points) << "every round counted";
    for (int i : clients) {
      const MatchRecord::MatchResult& r = record(i).finished().at(0);
      EXPECT_EQ(r.totals, first.totals) << "client " << i + 1;
      EXPECT_EQ(r.placements, first.placements) << "client " << i + 1;
    }
  }

  test::TempDir dir;
  Simulation sim;
};

// ---- A player streams its avatar's body with values no honest game sends.

struct BadBody {
  const char* name;
  // From the avatar's body at rest where its copies stand.
  std::function<StreamChecks::Body(const Vec3& at)> make;
};

void PrintTo(const BadBody& bad, std::ostream* out) {
  *out << bad.name;
}

class StandingHostile : public HostileStreams {
 protected:
  StandingHostile() : HostileStreams({2, 0, 7}) {}

  // One of the players who does not own the match stops and stands still; its copies come to rest.
  void SetUp() override {
    ASSERT_TRUE(reach({0, 1, 2, 3}, Phase::Play, 1, 60.0));
    hostile = (owner() + 1) % 4;
    slot = sim.match(hostile).seats().NumGiocatore;
    App& app = *sim.client(hostile).app;
    sim.match(hostile).object().get<content::Autoplay>()->setEnabled(false);
    app.get<Input>().setStick({0.0f, 0.0f});
    sim.run(1.5);
    own = sim.match(hostile).avatarOf(slot).get();
    sender = own->get<NetworkView>()->ownerNumber();
    for (int i : allBut(hostile)) {
      rest.push_back(copyOn(i).transform().position());
      scores.push_back(sim.match(i).state().PuntAttualiRound[Slot(slot)]);
    }
  }
  SceneObject& copyOn(int client) { return *sim.match(client).avatarOf(slot); }
  // The hostile game streams `body` for its avatar from now on.
  HostileBody& streamInstead(const StreamChecks::Body& body) {
    own->get<TransformViewFix>()->setEnabled(false);
    auto& fake = own->add<HostileBody>();
    fake.body = body;
    return fake;
  }

  int hostile = -1, slot = 0;
  std::uint32_t sender = 0;
  SceneObject* own = nullptr;
  std::vector<Vec3> rest;   // its copy on each other client, before
  std::vector<int> scores;  // its round score there
};

class HostileAvatar : public StandingHostile, public ::testing::WithParamInterface<BadBody> {};

TEST_P(HostileAvatar, ChangesNothingOnTheOthersAndHonestValuesStillMoveTheCopy) {
  const Vec3 at = rest.front();
  streamInstead(GetParam().make(at));
  sim.run(2.0);
  const std::vector<int> others = allBut(hostile);
  for (std::size_t k = 0; k < others.size(); ++k) {
    Multiplayer& m = sim.match(others[k]);
    const Vec3 now = copyOn(others[k]).transform().position();
    EXPECT_LT(glm::length(now - rest[k]), 0.2f) << "client " << others[k] + 1 << " kept the copy's last good state";
    EXPECT_NEAR(glm::length(copyOn(others[k]).transform().rotation()), 1.0f, 1e-3f) << "a rotation, and only that";
    EXPECT_EQ(m.state().PuntAttualiRound[Slot(slot)], scores[k]) << "it painted nothing it did not walk to";
    EXPECT_EQ(m.phase(), Phase::Play) << "the round goes on";
    EXPECT_EQ(m.state().LivelloSel, 2);
    for (int s = 1; s <= 4; ++s) {
      EXPECT_FALSE(m.isOut(s)) << "nobody fell, slot " << s;
      const Vec3 p = m.avatarOf(s)->transform().position();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "slot " << s;
    }
    // As a server that passes everything on would hand it over; ours drops NaN and infinity.
    auto* fix = copyOn(others[k]).get<TransformViewFix>();
    const Vec3 target = fix->_networkPosition;
    StateStream written = StateStream::forWriting();
    own->get<HostileBody>()->OnStreamTick(written, {});
    StateStream in = StateStream::forReading(written.written());
    fix->OnStreamTick(in, TickInfo{sender, sim.client(others[k]).app->get<NetClient>().serverTime()});
    EXPECT_EQ(fix->_networkPosition, target) << "client " << others[k] + 1;
    EXPECT_GT(m.object().get<StreamChecks>()->refusedFrom(sender), 0) << "counted on client " << others[k] + 1;
    const auto& lines = sim.client(others[k]).app->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("stream: ignored") != std::string::npos; }),
              1)
        << "logged once on client " << others[k] + 1;
  }
  // The same game sends an honest body again, a step away: the copies follow.
  own->get<HostileBody>()->body = StreamChecks::Body{at + Vec3(1.0f, 0.0f, 0.0f), Quat(1, 0, 0, 0), Vec3(0.0f)};
  sim.run(2.0);
  for (int i : others) EXPECT_NEAR(copyOn(i).transform().position().x, at.x + 1.0f, 0.1f) << "client " << i + 1;
}

std::string badBodyName(const ::testing::TestParamInfo<BadBody>& info) {
  return info.param.name;
}

const Quat kStill{1, 0, 0, 0};

// NaN and infinity never reach the clients through our room server; each row is also handed to
// the copies directly, as a server that passes everything on would.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileAvatar,
    ::testing::Values(BadBody{"NaN",
                              [](const Vec3&) {
                                return StreamChecks::Body{Vec3(kNaN), kStill, Vec3(0.0f)};
                              }},
                      BadBody{"Infinity",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at, kStill, Vec3(kInf, 0, 0)};
                              }},
                      BadBody{"Huge",
                              [](const Vec3&) {
                                return StreamChecks::Body{Vec3(3e38f), kStill, Vec3(0.0f)};
                              }},
                      BadBody{"HugeNegative",
                              [](const Vec3&) {
                                return StreamChecks::Body{Vec3(-3e38f), kStill, Vec3(0.0f)};
                              }},
                      BadBody{"TeleportAcrossTheArena",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at + Vec3(-12.0f, 0, 12.0f), kStill, Vec3(0.0f)};
                              }},
                      BadBody{"OffTheLevel",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at + Vec3(0, 0, 90.0f), kStill, Vec3(0.0f)};
                              }},
                      BadBody{"SpeedOfAMillion",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at, kStill, Vec3(1e6f, 0, 0)};
                              }},
                      BadBody{"RotationThatIsNone",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at, Quat(2, 0, 0, 0), Vec3(0.0f)};
                              }},
                      BadBody{"RotationOfZero",
                              [](const Vec3& at) {
                                return StreamChecks::Body{at, Quat(0, 0, 0, 0), Vec3(0.0f)};
                              }}),
    badBodyName);

// A punch spawned on another player's head flies on nobody's screen but its thrower's; one thrown
// from its own avatar flies everywhere.
TEST_F(StandingHostile, APunchThrownFarFromItsThrowerIsNeverLetLoose) {
  const std::vector<int> others = allBut(hostile);
  const int victim = sim.match(others[0]).seats().NumGiocatore;
  NetClient& net = sim.client(hostile).app->get<NetClient>();
  const Vec3 onTheVictim = sim.match(hostile).avatarOf(victim)->transform().position() + Vec3(0, 0.8f, 0);
  ASSERT_NE(net.spawn("Pugno", onTheVictim, Quat(1, 0, 0, 0)), nullptr);
  sim.run(0.2);
  for (int i : others) {
    EXPECT_EQ(sim.client(i).app->scene().find("Pugno(Clone)"), nullptr) << "client " << i + 1;
    EXPECT_EQ(sim.match(i).object().get<StreamChecks>()->refusedFrom(sender), 1) << "client " << i + 1;
  }
  sim.run(1.0);  // the first has flown its course on its thrower's screen
  const SceneObject* from = sim.match(hostile).avatarOf(slot)->findChild("SpawnPugno");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(net.spawn("Pugno", from->transform().position(), from->transform().rotation()), nullptr);
  sim.run(0.2);
  for (int i : others) EXPECT_NE(sim.client(i).app->scene().find("Pugno(Clone)"), nullptr) << "client " << i + 1;
}

// ---- A peer owner streams timers that cannot be, or falls silent.

// A modified owner's game: it plays its own match honestly, but its stream says `value` for
// both timers and the shown totals. The lie is written in after every frame's updates and the
// truth put back once the ticks are out.
struct TimerLie {
  Multiplayer& owner;
  float value;
  MatchState truth;

  void tell() {
    truth = owner.state();
    changeState(owner, [this](MatchState& s) {
      s.TempoSelLivello = s.TempoLivello = value;
      for (float& shown : s.PuntTotaliAnim) shown = value;
    });
  }
  void takeBack() {
    changeState(owner, [this](MatchState& s) {
      s.TempoSelLivello = truth.TempoSelLivello;
      s.TempoLivello = truth.TempoLivello;
      s.PuntTotaliAnim = truth.PuntTotaliAnim;
    });
  }
};
// Created after every other object, so its after-frame step comes last.
class TellsTheLie : public Component {
 public:
  TimerLie* lie = nullptr;
  void OnAfterFrame() override { lie->tell(); }
};
// Registered after the network client, so it runs once the ticks are out.
class TakesItBack : public Service {
 public:
  explicit TakesItBack(TimerLie& lie) : lie_(lie) {}
  void sendTicks() override { lie_.takeBack(); }

 private:
  TimerLie& lie_;
};

class TimersOutOfRange : public HostileStreams, public ::testing::WithParamInterface<float> {
 protected:
  TimersOutOfRange() : HostileStreams({2, 6, 0}) {}
};

TEST_P(TimersOutOfRange, ThreeHonestClientsFinishTheMatchWithTheOwnersResults) {
  ASSERT_TRUE(sim.runUntil([&] { return owner() >= 0 && sim.match(owner()).phase() == Phase::Seated; }, 60.0));
  const int o = owner();
  App& app = *sim.client(o).app;
  TimerLie lie{sim.match(o), GetParam(), {}};
  app.scene().create("Bugiardo").add<TellsTheLie>().lie = &lie;
  app.add<TakesItBack>(lie);
  ASSERT_TRUE(finished({0, 1, 2, 3}, 600.0)) << "every phase ended on every client";
  expectSameResults({0, 1, 2, 3});
}

// Past what the timers can hold; the last one is a total that can be, shown still all along.
INSTANTIATE_TEST_SUITE_P(Lies, TimersOutOfRange, ::testing::Values(3e38f, -3e38f, 1e6f, -1e6f, 100.0f));

// Its game goes on, its line goes quiet: the server drops it only after ten silent seconds.
class SilentOwner : public HostileStreams {
 protected:
  SilentOwner() : HostileStreams({2, 6, 0}) {}
  std::vector<int> silence() {
    const int o = owner();
    sim.loseNetwork(o);
    return allBut(o);
  }
  static constexpr double kBeforeTheServerDropsIt = 8.0;
};

TEST_F(SilentOwner, TheOthersLeaveTheSeatsOnTheirOwnClocks) {
  ASSERT_TRUE(reach({0, 1, 2, 3}, Phase::Seated, 1, 120.0));
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(owner()).state().TempoSelLivello < 5.0f; }, 10.0));
  const std::vector<int> others = silence();
  EXPECT_TRUE(sim.runUntil(
      [&] {
        return std::all_of(others.begin(), others.end(), [&](int i) { return sim.match(i).phase() != Phase::Seated; });
      },
      kBeforeTheServerDropsIt));
  ASSERT_TRUE(finished(others, 600.0));
  expectSameResults(others);
}

// The round's timer runs out while the owner is silent: the others end the round and rank it
// from its last values, and the next owner carries the points on.
TEST_F(SilentOwner, ARoundThatRunsOutMeanwhileEndsAndCounts) {
  ASSERT_TRUE(reach({0, 1, 2, 3}, Phase::Play, 1, 120.0));
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(owner()).state().TempoLivello < 3.0f; }, 60.0));
  const std::vector<int> others = silence();
  EXPECT_TRUE(reach(others, Phase::Results, 1, kBeforeTheServerDropsIt));
  ASSERT_TRUE(finished(others, 600.0));
  expectSameResults(others);
}

// Its line stays up, but every tick it sends holds NaN, which the server passes to nobody: as
// silent as a quiet owner, it is dropped alike, and another player's game takes the match on.
TEST_F(SilentOwner, AnOwnerStreamingNaNIsDroppedAndAnotherTakesTheMatchOn) {
  ASSERT_TRUE(reach({0, 1, 2, 3}, Phase::Play, 1, 120.0));
  const int o = owner();
  App& app = *sim.client(o).app;
  TimerLie lie{sim.match(o), kNaN, {}};
  app.scene().create("Bugiardo").add<TellsTheLie>().lie = &lie;
  app.add<TakesItBack>(lie);
  const std::vector<int> others = allBut(o);
  const auto handedOn = [&] {
    int owners = 0;
    for (int i : others) {
      if (sim.client(i).app->get<NetClient>().playerCount() != 3) return false;
      owners += sim.match(i).matchOwner();
    }
    return owners == 1;
  };
  ASSERT_TRUE(sim.runUntil(handedOn, 30.0)) << "the owner is dropped and one of the others owns the match";
  ASSERT_TRUE(finished(others, 600.0));
  expectSameResults(others);
}

}  // namespace
}  // namespace party
