#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "bench/Figure.h"
#include "content/client/MatchRecord.h"
#include "content/objects/Avatars.h"
#include "content/sim/Simulation.h"
#include "game/characters/Bot.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/LevelRulesTable.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Three bots wandering the waypoints of a 25 x 25 arena with a few blocks on it, as in the
// exploding-tiles level, with a match controller that only says which level is in play.
struct BotArena {
  BotArena() : app(options()) {
    app.add<PhysicsWorld>();
    app.add<AnimationSystem>();
    navigation = &app.add<Navigation>(app);
    Scene& s = app.scene();
    Multiplayer& match = s.create("Manager2").add<Multiplayer>();
    match.setEnabled(false);
    match.giveLevels(makeLevelRules(match.levelParts()));
    match.adopt(withFlag(match.flags(), &PhaseFlags::RoundInCorso, true));
    MatchState tiles;
    tiles.LivelloSel = 5;
    match.adopt(tiles);
    SceneObject& level = s.create("Livello5");
    block(level, {0, -0.25f, 0}, {25, 0.5f, 25});
    for (int i = 0; i < 6; ++i)
      block(level, {-8.0f + 3.2f * static_cast<float>(i), 0.75f, i % 2 ? 3.0f : -3.0f}, {1.5f, 1.5f, 1.5f});
    navigation->addSurface(level);
    for (int i = 0; i < 9; ++i) {
      SceneObject& p = s.create("PosBot" + std::to_string(i));
      p.transform().setPosition(
          {-10.0f + 10.0f * static_cast<float>(i % 3), 0, -10.0f + 10.0f * static_cast<float>(i / 3)});
    }
    content::addAvatarTemplates(s);
    for (int slot = 2; slot <= 4; ++slot)
      s.spawn("Bot" + std::to_string(slot), {-6.0f + 4.0f * static_cast<float>(slot), 0.2f, 8});
    app.frame();
    for (int slot = 2; slot <= 4; ++slot) {
      Bot* bot = s.findWithTag("Pg" + std::to_string(slot))->get<Bot>();
      // Nobody owns these copies outside a room: switch the brains back on.
      bot->setEnabled(true);
      bots.push_back(bot);
    }
    for (int f = 0; f < 120; ++f) app.frame();  // they land, switch on and set off
  }
  static AppOptions options() {
    AppOptions o;
    o.printLog = false;
    o.dataDir = std::filesystem::temp_directory_path() / "party-bench-bots";
    return o;
  }
  void block(SceneObject& root, const Vec3& centre, const Vec3& size) {
    SceneObject& o = app.scene().create("Block", &root);
    o.transform().setPosition(centre);
    o.add<BoxCollider>(size);
  }
  App app;
  Navigation* navigation = nullptr;
  std::vector<Bot*> bots;
};

// CPU of three bots' brains and their agents' steering in one frame.
void nav_bot_frame_us(benchmark::State& state) {
  BotArena arena;
  const float dt = arena.app.time().deltaTime();
  for (auto _ : state) {
    arena.app.frame();
    const double start = cpuSeconds();
    for (Bot* bot : arena.bots) bot->OnAfterFrame();
    arena.navigation->animate(dt);
    state.SetIterationTime(cpuSeconds() - start);
  }
  int on = 0;
  for (Bot* bot : arena.bots) on += bot->RoundInCorso ? 1 : 0;
  if (on != 3) state.SkipWithError("the bots did not switch on");
}
BENCHMARK(nav_bot_frame_us)->Name("nav.bot_frame_us")->UseManualTime()->Unit(benchmark::kMicrosecond);

// One player against three bots over a fixed set of seeds, every level once a seed; and the same
// matches with the bots' brains switched off, so that they stand where the round put them.
class ScoresVsIdle {
 public:
  static constexpr std::array<std::uint64_t, 3> kSeeds{1, 2, 3};
  static constexpr std::array<std::array<int, 3>, 3> kMatches{{{0, 3, 7}, {5, 6, 4}, {1, 2, 8}}};

  // Mean round score of a bot seat in the level, playing or idle; computed once for all figures.
  double mean(int level, bool idle) {
    if (!computed_) compute();
    const Sum& s = sums_[level][idle ? 1 : 0];
    return s.rounds ? s.total / s.rounds : 0.0;
  }
  bool complete() {
    if (!computed_) compute();
    return complete_;
  }

 private:
  struct Sum {
    double total = 0.0;
    int rounds = 0;
  };

  void compute() {
    computed_ = true;
    for (std::uint64_t seed : kSeeds)
      for (const auto& levels : kMatches)
        for (bool idle : {false, true}) play(seed, levels, idle);
  }

  void play(std::uint64_t seed, const std::array<int, 3>& levels, bool idle) {
    content::Simulation::Options o;
    o.seed = seed;
    o.levels.assign(levels.begin(), levels.end());
    o.dataDir = std::filesystem::temp_directory_path() / "party-bench-bots-sim";
    content::Simulation sim(o, wiring::inMemoryRooms());
    const auto* record = sim.match(0).object().get<content::MatchRecord>();
    const bool done = sim.runUntil(
        [&] {
          if (idle) switchOffBots(sim.client(0).app->scene());
          return !record->finished().empty();
        },
        600.0);
    if (!done) {
      complete_ = false;
      return;
    }
    for (const auto& round : record->finished()[0].rounds)
      for (std::size_t slot = 1; slot < 4; ++slot) {
        Sum& s = sums_[round.level][idle ? 1 : 0];
        s.total += round.scores[slot];
        ++s.rounds;
      }
  }

  static void switchOffBots(Scene& scene) {
    for (int slot = 2; slot <= 4; ++slot)
      if (SceneObject* avatar = scene.findWithTag("Pg" + std::to_string(slot)))
        if (Bot* bot = avatar->get<Bot>(); bot && bot->enabled()) bot->setEnabled(false);
  }

  bool computed_ = false;
  bool complete_ = true;
  std::map<int, std::array<Sum, 2>> sums_;
};

// bots.score_vs_idle_levelN for each level: where standing still scores (the survival levels),
// the bots' mean round score over an idle seat's, judged on its own; elsewhere the bots' mean
// score, which must be above nothing.
const bool kScoreFigures = [] {
  auto table = std::make_shared<ScoresVsIdle>();
  for (int level = 0; level <= 8; ++level)
    benchmark::RegisterBenchmark(("bots.score_vs_idle_level" + std::to_string(level)).c_str(),
                                 [table, level](benchmark::State& state) {
                                   for (auto _ : state) benchmark::DoNotOptimize(table->mean(level, false));
                                   if (!table->complete()) return state.SkipWithError("a match did not finish");
                                   const double bots = table->mean(level, false), idle = table->mean(level, true);
                                   if (idle > 0.0)
                                     bench::setFigure(state, bots / idle, "ratio", "> 1; standing still scores here");
                                   else
                                     bench::setFigure(state, bots, "mean score", "> 0; standing still scores nothing");
                                 })
        ->Iterations(1);
  return true;
}();

}  // namespace
}  // namespace party
