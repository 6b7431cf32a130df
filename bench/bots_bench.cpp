#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/Avatars.h"
#include "game/characters/Bot.h"
#include "game/match/Multiplayer.h"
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
    match.RoundInCorso = true;
    match.LivelloSel = 5;
    SceneObject& level = s.create("Livello5");
    block(level, {0, -0.25f, 0}, {25, 0.5f, 25});
    for (int i = 0; i < 6; ++i) block(level, {-8.0f + 3.2f * static_cast<float>(i), 0.75f, i % 2 ? 3.0f : -3.0f}, {1.5f, 1.5f, 1.5f});
    navigation->addSurface(level);
    for (int i = 0; i < 9; ++i) {
      SceneObject& p = s.create("PosBot" + std::to_string(i));
      p.transform().setPosition({-10.0f + 10.0f * static_cast<float>(i % 3), 0, -10.0f + 10.0f * static_cast<float>(i / 3)});
    }
    content::addAvatarTemplates(s);
    for (int slot = 2; slot <= 4; ++slot) s.spawn("Bot" + std::to_string(slot), {-6.0f + 4.0f * static_cast<float>(slot), 0.2f, 8});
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

}  // namespace
}  // namespace party
