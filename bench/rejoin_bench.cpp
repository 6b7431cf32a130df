#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/AvatarSpawns.h"
#include "bench/Figure.h"
#include "content/client/Autoplay.h"
#include "content/client/GameClient.h"
#include "content/client/MatchRecord.h"
#include "game/match/Multiplayer.h"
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

// Four autoplaying games on a room server over loopback at 60 frames a second; two seconds into
// round 1's play the third is killed, and a second later started again on its data folder. From
// its start (its first packet out) until its own avatar runs in the match again, in milliseconds;
// negative when it never does.
double rejoinMs(std::uint16_t port) {
  std::vector<content::GameClient> clients;
  for (int k = 0; k < 4; ++k) {
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("party-bench-rejoin-" + std::to_string(k + 1)));
    clients.push_back(player(k, port));
  }
  const auto frame = std::chrono::microseconds(16667);
  Clock::time_point next = Clock::now();
  const auto step = [&] {
    for (auto& c : clients)
      if (c.app) c.app->frame();
    next += frame;
    std::this_thread::sleep_until(next);
  };
  int pressed = 0;
  std::uint64_t frames = 0, playing = 0;
  for (; playing < 120 && frames < 60 * 120; ++frames, step()) {
    if (pressed < 4 && (pressed == 0 || clients[static_cast<std::size_t>(pressed - 1)].match->flags().InStanza) &&
        frames % 30 == 0)
      clients[static_cast<std::size_t>(pressed++)].match->CercaGiocatori();
    playing = clients[0].match->phase() == Phase::Play ? playing + 1 : 0;
  }
  if (playing < 120) return -1.0;
  const int slot = clients[2].match->seats().NumGiocatore;
  clients[2] = {};
  for (int i = 0; i < 60; ++i) step();
  clients[2] = player(2, port);
  const Clock::time_point start = Clock::now();
  Vec3 from(0.0f);
  bool placed = false;
  for (int i = 0; i < 60 * 10; ++i) {
    step();
    const Multiplayer& m = *clients[2].match;
    const Ref<SceneObject>& avatar = m.avatarOf(slot);
    if (m.phase() != Phase::Play || !avatar || !avatar->get<NetworkView>()->isMine()) continue;
    const Vec3 at = avatar->transform().position();
    if (!placed) from = at, placed = true;
    // Across the floor: a body settling after it appears only falls.
    if (glm::length(glm::vec2(at.x - from.x, at.z - from.z)) > 0.5f)
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  return -1.0;
}

void net_rejoin_ms(benchmark::State& state) {
  double ms = -1.0;
  for (auto _ : state) {
    rooms::RoomService service;
    rooms::RoomServiceOptions o;
    o.port = 0;
    o.spawnPolicy = wiring::avatarSpawns();
    if (const Status started = service.start(o); !started) return state.SkipWithError(started.error().c_str());
    ms = rejoinMs(service.port());
  }
  if (ms < 0) return state.SkipWithError("the killed game never played on in its seat");
  bench::setFigure(state, ms, "ms",
                   "at most 500; from a restarted game's first packet to its avatar running in the match");
}
BENCHMARK(net_rejoin_ms)->Name("net.rejoin_ms")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
