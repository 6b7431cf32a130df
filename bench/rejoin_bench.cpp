#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/AvatarSpawns.h"
#include "bench/Figure.h"
#include "content/client/Autoplay.h"
#include "content/client/GameClient.h"
#include "content/client/MatchRecord.h"
#include "game/characters/MovimentoPg.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "server/rooms/RoomService.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;
using Phase = Multiplayer::Phase;

content::GameClient player(int k, std::uint16_t port) {
  content::GameClientOptions o;
  o.app.name = "rejoin" + std::to_string(k + 1);
  o.app.seed = 57 + static_cast<std::uint64_t>(k);
  o.app.printLog = false;
  o.app.dataDir = std::filesystem::temp_directory_path() / ("party-bench-rejoin-" + std::to_string(k + 1));
  o.net.server = "127.0.0.1:" + std::to_string(port);
  content::GameClient c = content::makeGameClient(std::move(o));
  c.app->device().setReachableOverride(true);
  c.match->object().add<content::MatchRecord>();
  c.match->object().add<content::Autoplay>().pressesPlay = false;
  return c;
}

// The steps of one way back, in milliseconds from the restarted game's start (its first packet
// out); -1 for a step not reached.
struct Timeline {
  double connected = -1, asked = -1, room = -1, phase = -1, spawned = -1, moved = -1;
};

void stamp(double& step, double ms, bool reached) {
  if (reached && step < 0) step = ms;
}

class RejoinRun {
 public:
  explicit RejoinRun(std::uint16_t port) : port_(port) {
    for (int k = 0; k < 4; ++k) {
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                  ("party-bench-rejoin-" + std::to_string(k + 1)));
      clients_.push_back(player(k, port));
    }
  }

  // Four games at 60 frames a second press "Play" one after another, until round 1 has played 2 s.
  bool playing() {
    int pressed = 0;
    std::uint64_t frames = 0, played = 0;
    for (; played < 120 && frames < 60 * 120; ++frames, step()) {
      if (pressed < 4 && (pressed == 0 || clients_[static_cast<std::size_t>(pressed - 1)].match->flags().InStanza) &&
          frames % 30 == 0)
        clients_[static_cast<std::size_t>(pressed++)].match->CercaGiocatori();
      played = inPlay() ? played + 1 : 0;
    }
    return played >= 120;
  }

  // The third game is killed, and a second later started again on its data folder; the timeline
  // until its own avatar has run half a unit in the match again. None when the round ended
  // meanwhile, or the avatar could not run (out of the round).
  std::optional<Timeline> rejoin() {
    const int slot = clients_[2].match->seats().NumGiocatore;
    clients_[2] = {};
    for (int i = 0; i < 60; ++i) step();
    clients_[2] = player(2, port_);
    // Its player pushes straight ahead once the avatar is back: a stick wandered behind it would
    // time the avatar's turn, not the way back.
    clients_[2].match->object().get<content::Autoplay>()->setEnabled(false);
    const Clock::time_point start = Clock::now();
    Timeline t;
    Vec3 from(0.0f);
    for (int i = 0; i < 60 * 5 && inPlay(); ++i) {
      step();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const Multiplayer& m = *clients_[2].match;
      const NetClient& n = clients_[2].app->get<NetClient>();
      stamp(t.connected, ms, n.isConnected());
      stamp(t.asked, ms, n.rejoining());
      stamp(t.room, ms, n.inRoom());
      stamp(t.phase, ms, m.phase() == Phase::Play);
      const Ref<SceneObject>& avatar = m.avatarOf(slot);
      if (m.phase() != Phase::Play || !avatar || !avatar->get<NetworkView>()->isMine()) continue;
      const Vec3 at = avatar->transform().position();
      if (t.spawned < 0) from = at, pushAhead(*avatar);
      stamp(t.spawned, ms, true);
      // Across the floor: a body settling after it appears only falls.
      if (glm::length(glm::vec2(at.x - from.x, at.z - from.z)) > 0.5f) {
        t.moved = ms;
        return t;
      }
    }
    return std::nullopt;
  }

  // Until the round has played on for a second since the last way back.
  void settle() {
    for (int i = 0; i < 60 && inPlay(); ++i) step();
  }

  bool inPlay() const { return clients_[0].match->phase() == Phase::Play; }

 private:
  // The stick is read against the camera's ground directions, as the avatar's movement reads it.
  void pushAhead(SceneObject& avatar) {
    const auto* moving = avatar.get<MovimentoPg>();
    Vec3 forward(0, 0, 1), right(1, 0, 0);
    if (moving && moving->PosCam) {
      const Transform& cam = moving->PosCam->object().transform();
      forward = glm::normalize(Vec3(cam.forward().x, 0.0f, cam.forward().z));
      right = cam.right();
    }
    const Vec3 ahead = avatar.transform().forward();
    clients_[2].app->get<Input>().setStick(glm::normalize(glm::vec2(glm::dot(ahead, right), glm::dot(ahead, forward))));
  }

  void step() {
    for (auto& c : clients_)
      if (c.app) c.app->frame();
    next_ += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next_);
  }

  std::uint16_t port_;
  std::vector<content::GameClient> clients_;
  Clock::time_point next_ = Clock::now();
};

struct RejoinFigures {
  double median = 0, min = 0, max = 0;
};

// Several ways back, in as many matches as it takes, each on its own room server: one sample
// varies too much with the machine's load to say anything alone.
std::optional<RejoinFigures> measureRejoins(std::string& error) {
  constexpr std::size_t kSamples = 7;
  std::vector<double> ms;
  for (int match = 0; match < 4 && ms.size() < kSamples; ++match) {
    rooms::RoomService service;
    rooms::RoomServiceOptions o;
    o.port = 0;
    o.spawnPolicy = wiring::avatarSpawns();
    if (const Status started = service.start(o); !started) return error = started.error(), std::nullopt;
    RejoinRun run(service.port());
    if (!run.playing()) continue;
    while (ms.size() < kSamples && run.inPlay()) {
      const auto t = run.rejoin();
      if (!t) continue;
      std::fprintf(stderr,
                   "net.rejoin_ms: connected %.0f, Rejoin sent %.0f, back in the room %.0f, owner's phase %.0f, "
                   "avatar %.0f, running %.0f\n",
                   t->connected, t->asked, t->room, t->phase, t->spawned, t->moved);
      ms.push_back(t->moved);
      run.settle();
    }
  }
  if (ms.empty()) return error = "the killed game never played on in its seat", std::nullopt;
  std::sort(ms.begin(), ms.end());
  return RejoinFigures{ms[ms.size() / 2], ms.front(), ms.back()};
}

const bool kRejoinFigures = [] {
  const bench::SharedMeasurement<RejoinFigures> rejoins(measureRejoins);
  rejoins.figure("net.rejoin_ms", [](benchmark::State& state, const RejoinFigures& f) {
    bench::setFigure(state, f.median, "ms",
                     "at most 500; median from a restarted game's first packet to its avatar running in the match");
  });
  rejoins.figure("net.rejoin_min_ms",
                 [](benchmark::State& state, const RejoinFigures& f) { bench::setFigure(state, f.min, "ms"); });
  rejoins.figure("net.rejoin_max_ms",
                 [](benchmark::State& state, const RejoinFigures& f) { bench::setFigure(state, f.max, "ms"); });
  return true;
}();

}  // namespace
}  // namespace party
