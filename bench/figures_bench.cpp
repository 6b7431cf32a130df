#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
#include "content/art/SkinFigure.h"
#include "content/client/GameClient.h"
#include "content/levels/LevelView.h"
#include "content/objects/AvatarMotion.h"
#include "content/objects/AvatarPose.h"
#include "game/match/Multiplayer.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

// What posing one avatar costs a frame: 100 figures of the game's shape, each with its motion
// watcher and its pose, running and breathing on a bare scene.
void anim_avatar_pose_us(benchmark::State& state) {
  AppOptions options;
  options.printLog = false;
  App app(options);
  app.add<AnimationSystem>();
  auto graph = std::make_shared<AnimationGraph>();
  graph->parameters = {{content::kSpeedParameter, ParameterType::Float}, {content::kPunchParameter, ParameterType::Float},
                       {content::kHitParameter, ParameterType::Bool},    {content::kFallParameter, ParameterType::Bool},
                       {content::kWaveParameter, ParameterType::Bool}};
  graph->states = {{.name = "Corsa"}};
  constexpr int kAvatars = 100;
  for (int i = 0; i < kAvatars; ++i) {
    SceneObject& avatar = app.scene().create("Pg");
    auto& controller = avatar.add<AnimationController>(graph);
    SceneObject& figure = app.scene().create("Figura", &avatar);
    content::addFigure(figure, i % 28, makeMaterial("Segno", colors::white));
    avatar.add<content::AvatarMotion>().controller = &controller;
    auto& pose = avatar.add<content::AvatarPose>();
    pose.controller = &controller;
    pose.figure = &figure;
  }
  app.frame();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app.frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(us / kAvatars / 1e6);
  }
}
// A set count of frames: each iteration counts a hundredth of its frame, so the library's minimum
// time would take a hundred times as long in frames, about 100 s.
BENCHMARK(anim_avatar_pose_us)
    ->Name("anim.avatar_pose_us")
    ->UseManualTime()
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

// Each level as a player sees it, with four avatars on its spawn points, drawn by Mesa on SDL's
// off-screen driver: the mesh draw calls of a frame, at the level that needs most.
void render_draw_calls_per_frame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  content::GameClientOptions o;
  o.app.printLog = false;
  o.app.dataDir = std::filesystem::temp_directory_path() / "party-bench-draw-calls";
  o.headless = false;
  content::GameClient c = content::makeGameClient(std::move(o));
  if (!c.gl) return state.SkipWithError("no OpenGL 3.3 context");
  c.app->frame();
  Scene& scene = c.app->scene();
  int most = 0, busiest = 0;
  std::vector<Ref<SceneObject>> avatars;
  for (auto _ : state) {
    for (int level = 0; level < 9; ++level) {
      if (SceneObject* view = scene.find("VistaLivello")) scene.remove(*view);
      for (const auto& a : avatars)
        if (a) scene.remove(*a);
      avatars.clear();
      content::showLevel(*c.match, level);
      for (int slot = 1; slot <= 4; ++slot) {
        const SceneObject* spawn = scene.find("Spawn" + std::to_string(slot));
        const std::string avatar = slot == 1 ? "Pg10" : "Bot" + std::to_string(slot);
        SceneObject* carrier = scene.spawn(avatar, spawn ? spawn->transform().position() : Vec3(0));
        if (carrier) avatars.emplace_back(carrier);
      }
      c.app->frame();
      c.app->frame();
      if (c.gl->drawCalls() > most) most = c.gl->drawCalls(), busiest = level;
    }
  }
  bench::setFigure(state, most, "calls", "level " + std::to_string(busiest) + ", the busiest; four avatars; shadow pass included");
}
BENCHMARK(render_draw_calls_per_frame)->Name("render.draw_calls_per_frame")->Iterations(1);

}  // namespace
}  // namespace party
