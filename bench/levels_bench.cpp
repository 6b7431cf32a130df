/*
 * Times how long it takes to build the navigation surface of each of nine levels. One function
 * serves them all: it makes a game client outside the timed loop, picks the object for the level
 * number it was registered with, and rebuilds that object's surface in each iteration.
 */
#include <filesystem>

#include <benchmark/benchmark.h>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "platform/navigation/Navigation.h"

namespace party {
namespace {

// What switching a level on costs its navigation surface: a build from the level's colliders
// (the labyrinth's first variant; the hexagon level's four floors).
void nav_level_surface_ms(benchmark::State& state, std::size_t level) {
  content::GameClientOptions o;
  o.app.printLog = false;
  o.app.dataDir = std::filesystem::temp_directory_path() / "party-bench-levels";
  content::GameClient client = content::makeGameClient(std::move(o));
  Multiplayer& m = *client.match;
  SceneObject& walkable = level == 1 ? *m.levelParts().Livello1.TipiLabirinti.front() : *m.interface().Livelli[level];
  auto& navigation = client.app->get<Navigation>();
  for (auto _ : state) {
    // Dropping the surface first is what makes each iteration pay for a build; without it, a later
    // pass could be handed the surface of an earlier one.
    navigation.invalidate(walkable);
    if (!navigation.surface(walkable)) state.SkipWithError("the level built no navigation surface");
  }
}
// The first number only tells the captured cases apart, the second is the level passed in. The
// reporter in main.cpp takes the unit from the _ms ending of the name.
BENCHMARK_CAPTURE(nav_level_surface_ms, 0, 0)->Name("nav.level0_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 1, 1)->Name("nav.level1_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 2, 2)->Name("nav.level2_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 3, 3)->Name("nav.level3_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 4, 4)->Name("nav.level4_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 5, 5)->Name("nav.level5_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 6, 6)->Name("nav.level6_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 7, 7)->Name("nav.level7_surface_ms")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nav_level_surface_ms, 8, 8)->Name("nav.level8_surface_ms")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
