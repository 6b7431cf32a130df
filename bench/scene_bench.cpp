/*
 * Times name and tag lookups in a filled scene, and a frame of an app with ten thousand small
 * components.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/App.h"

namespace party {
namespace {

// A scene of the size a match has: a few thousand objects, many sharing names and tags.
void fillScene(Scene& s) {
  // Nine roots with 300 tiles each make 2709 objects, and each tile name occurs nine times.
  for (int level = 0; level < 9; ++level) {
    SceneObject& root = s.create("Livello" + std::to_string(level));
    for (int i = 0; i < 300; ++i) {
      SceneObject& tile = s.create("Tile" + std::to_string(i), &root);
      tile.setTag(i % 2 ? "Cubo" : "Esa1");
    }
    // One level of nine is active, so most tiles sit under an inactive root.
    root.setActive(level == 3);
  }
}

void scene_find_by_name_ns(benchmark::State& state) {
  Scene s;
  fillScene(s);
  // Created after all the others, and its name occurs once.
  s.create("Manager2");
  for (auto _ : state) benchmark::DoNotOptimize(s.find("Manager2"));
}
BENCHMARK(scene_find_by_name_ns)->Name("scene.find_by_name_ns");

void scene_find_by_tag_ns(benchmark::State& state) {
  Scene s;
  fillScene(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.findWithTag("Cubo"));
}
BENCHMARK(scene_find_by_tag_ns)->Name("scene.find_by_tag_ns");

// Does next to nothing, so the frame time is mostly the cost of calling components.
struct Ticker : Component {
  int n = 0;
  void OnFrame() override { ++n; }
};

void app_frame_10k_components_us(benchmark::State& state) {
  AppOptions o;
  o.printLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-app";
  App app(o);
  for (int i = 0; i < 10000; ++i) app.scene().create("T").add<Ticker>();
  // The first frame with the new components stays outside the timing.
  app.frame();
  for (auto _ : state) app.frame();
}
BENCHMARK(app_frame_10k_components_us)->Name("app.frame_10k_components_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
