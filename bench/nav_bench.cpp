/*
 * Measures two navigation costs on the same box arena: building a mesh from its triangles, and
 * finding a path from corner to corner. Arena only lays out colliders; the surface is gathered
 * from them once, before timing starts, so neither figure includes it.
 */
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace party {
namespace {

// A 25 x 25 arena with 20 box obstacles on it, in a fixed scatter.
struct Arena {
  Arena() : app(options()) {
    app.add<PhysicsWorld>();
    root = &app.scene().create("Arena");
    // The floor is 0.5 thick and centred at -0.25, so its top is at 0, where the 1.5 high boxes
    // centred at 0.75 stand.
    add({0, -0.25f, 0}, {25, 0.5f, 25});
    for (int i = 0; i < 20; ++i) {
      // Plain modular arithmetic gives the same layout on each run. Here x goes from -10 to 9.8,
      // so the boxes end by 10.8 and leave the path's corners at 12 free.
      const float x = static_cast<float>((i * 7) % 10) * 2.2f - 10.0f;
      const float z = static_cast<float>((i * 3) % 9) * 2.4f - 9.5f + static_cast<float>(i % 2);
      add({x, 0.75f, z}, {1.0f + static_cast<float>(i % 3) * 0.5f, 1.5f, 1.0f + static_cast<float>(i % 4) * 0.3f});
    }
  }
  static AppOptions options() {
    AppOptions o;
    o.printLog = false;
    o.dataDir = std::filesystem::temp_directory_path() / "party-bench-nav";
    return o;
  }
  void add(const Vec3& centre, const Vec3& size) {
    SceneObject& o = app.scene().create("Block", root);
    o.transform().setPosition(centre);
    o.add<BoxCollider>(size);
  }
  App app;
  SceneObject* root = nullptr;
};

void nav_build_ms(benchmark::State& state) {
  Arena arena;
  const TriangleMesh surface = gatherStaticSurface(*arena.root);
  for (auto _ : state) {
    Result<std::unique_ptr<NavMesh>> built = NavMesh::build(surface);
    if (!built) state.SkipWithError("the arena built no navmesh");
    benchmark::DoNotOptimize(built);
  }
}
BENCHMARK(nav_build_ms)->Name("nav.build_ms")->Unit(benchmark::kMillisecond);

void nav_path_us(benchmark::State& state) {
  Arena arena;
  Result<std::unique_ptr<NavMesh>> built = NavMesh::build(gatherStaticSurface(*arena.root));
  if (!built) {
    state.SkipWithError("the arena built no navmesh");
    // The return matters: the loop below reads the mesh, and a failed build has none.
    return;
  }
  for (auto _ : state) {
    // The floor reaches 12.5 each way, so both ends lie half a unit inside its edge. A partial
    // path counts as a failure.
    NavPath path = built.value()->findPath({-12, 0, -12}, {12, 0, 12});
    if (path.status != NavPathStatus::Complete) state.SkipWithError("no path across the arena");
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(nav_path_us)->Name("nav.path_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
