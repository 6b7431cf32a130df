/*
 * Times the animation stage by itself on one prepared scene. The controllers get their parameters
 * once, a whole app frame runs outside the timed loop, and each iteration then advances the system
 * by a sixtieth of a second with no app frame in between. RootSink reads the step from the
 * controller on its own object, so the two have to sit together.
 */
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/App.h"

namespace party {
namespace {

struct RootSink : Component {
  Vec3 moved{0.0f};
  void OnRootMotion() override { moved += object().get<AnimationController>()->deltaPosition(); }
};

std::shared_ptr<const AnimationGraph> runningGraph() {
  auto g = std::make_shared<AnimationGraph>();
  g->parameters = {{"Corsa", ParameterType::Bool}, {"Avanti", ParameterType::Float}, {"Ruota", ParameterType::Float}};
  g->states = {{.name = "Idle"}, {.name = "Corsa", .blend = {{"Avanti", Vec3(0, 0, 3)}, {"Ruota", Vec3(0), 90.0f}}}};
  using K = Condition::Kind;
  // One bool drives both edges: the benchmark sets it true and leaves it so, which meets the first
  // condition and not the second.
  g->transitions = {{"Idle", "Corsa", {{K::True, "Corsa"}}}, {"Corsa", "Idle", {{K::False, "Corsa"}}}};
  return g;
}

// One animation stage of a busy scene: 100 running avatars with root-motion handlers and 50
// interface controllers sliding their panels.
void anim_stage_us(benchmark::State& state) {
  AppOptions options;
  options.printLog = false;
  App app(options);
  auto& system = app.add<AnimationSystem>();
  const auto graph = runningGraph();
  for (int i = 0; i < 100; ++i) {
    SceneObject& o = app.scene().create("Pg" + std::to_string(i));
    auto& anim = o.add<AnimationController>(graph);
    anim.setBool("Corsa", true);
    anim.setFloat("Avanti", 1.0f);
    o.add<RootSink>();
  }
  for (int i = 0; i < 50; ++i) {
    auto& panel = app.scene().create("Panel" + std::to_string(i)).add<AnimationController>();
    // Even panels get all four names true and odd ones false, 25 panels of each.
    for (const char* p : {"Play", "Impostazioni", "Classifica", "Shop"}) panel.setBool(p, i % 2 == 0);
  }
  app.frame();
  for (auto _ : state) system.animate(1.0f / 60.0f);
}
BENCHMARK(anim_stage_us)->Name("anim.stage_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
