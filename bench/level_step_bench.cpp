/*
 * Measures how long the physics stage takes, in microseconds, while four avatars run about in a
 * level, and reports a median and a 99th percentile for two scenarios. For each figure, a
 * simulation is built, a setup callback fills its scene, a warm-up is stepped through and only the
 * frames after it are sampled. The callbacks of a scenario share state through its local
 * variables. Each scenario also checks that the level really played, and a failed check turns the
 * figure into an error.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "bench/Figure.h"
#include "content/levels/HexagonFloors.h"
#include "content/objects/Drops.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;

// Times the physics stage: started by the last component's physics hook, stopped after the
// engine step and its contact callbacks (this service is added after the physics world).
struct StepTimer : Service {
  Clock::time_point start;
  std::vector<double> samplesUs;
  bool recording = false;
  void stepPhysics(float) override {
    if (recording) samplesUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
};
struct StepStart : Component {
  StepTimer* timer = nullptr;
  void OnPhysicsStep() override { timer->start = Clock::now(); }
};

struct Figures {
  double median = 0, p99 = 0;
  bool played = false;  // the level did what it is measured doing
};

// Sorting needs a copy of its own, hence the parameter by value. Both results are plain picks from
// the sorted list: 1200 samples give index 600 for the median and 1188 for the 99th percentile.
// With no samples, played stays false, so report raises an error.
Figures figures(std::vector<double> us, bool played) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], played};
}

content::Simulation::Options options() {
  content::Simulation::Options o;
  o.autoplay = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-levels";
  return o;
}

// Four avatars running round their own circles, as driven avatars do.
class Runners {
 public:
  Runners(Scene& scene, Vec3 centre) {
    for (int slot = 1; slot <= 4; ++slot) {
      const float a = static_cast<float>(slot) * 1.57f;
      SceneObject* carrier =
          scene.spawn("Pg" + std::to_string(slot) + "0", centre + Vec3(4.0f * std::cos(a), 0.5f, 4.0f * std::sin(a)));
      bodies_.push_back(carrier->findChild("Pg")->get<RigidBody>());
    }
  }
  void drive(int frame) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      if (!bodies_[i]) continue;
      // The heading turns 0.04 rad a frame, 2.4 rad a second at 60 frames, so at speed 4 each
      // avatar runs a circle of about 1.7 units radius. Vertical speed is passed through so that
      // falling goes on undisturbed.
      const float a = static_cast<float>(frame) * 0.04f + static_cast<float>(i) * 1.57f;
      const Vec3 v = bodies_[i]->velocity();
      bodies_[i]->setVelocity({4.0f * std::cos(a), v.y, 4.0f * std::sin(a)});
    }
  }

 private:
  std::vector<Ref<RigidBody>> bodies_;
};

// The level's physics steps while it plays: warm-up, then sampled steps.
template <class Setup, class EachFrame, class Played>
Figures measure(Setup setup, EachFrame each, Played played, double warmSeconds, int frames) {
  content::Simulation sim(options(), wiring::inMemoryRooms());
  App& app = *sim.client(0).app;
  auto& timer = app.add<StepTimer>();
  sim.step();
  setup(sim);
  // Created after setup so that its hook follows those of the objects made there; the clock starts
  // once they are done.
  app.scene().create("StepStart").add<StepStart>().timer = &timer;
  const int warm = static_cast<int>(warmSeconds * 60.0);
  for (int f = 0; f < warm + frames; ++f) {
    timer.recording = f >= warm;
    each(sim, f);
    sim.step();
  }
  return figures(timer.samplesUs, played(app.scene()));
}

// The level's four hexagon floors, breaking under four avatars running on the top one.
Figures hexagonFloors() {
  std::unique_ptr<Runners> runners;
  std::size_t tiles = 0;
  return measure(
      [&](content::Simulation& sim) {
        Scene& s = sim.client(0).app->scene();
        Seats seated = sim.match(0).seats();
        seated.NumGiocatore = 1;
        sim.match(0).adopt(seated);
        const Vec3 centre{300, 0, 300};
        s.spawn("PianiDiGioco", centre);
        // Counted before the avatars exist, for the check at the end: fewer tiles mean the floors
        // did break, and a count of zero fails it.
        tiles = s.findAllWithTag("Esa1").size();
        runners = std::make_unique<Runners>(s, centre + Vec3(0, content::kHexagonFloorTop[0] + 0.5f, 0));
      },
      [&](content::Simulation&, int f) { runners->drive(f); },
      [&](Scene& s) { return tiles > 0 && s.findAllWithTag("Esa1").size() < tiles; }, 1.0, 1200);
}

// The drop field at its fullest: an item every 1.25 s, each lying its life out, four avatars
// running through them.
Figures dropField() {
  std::unique_ptr<Runners> runners;
  const Vec3 centre{-300, 0, 300};
  // The warm-up lasts one item's life plus a second, so sampling begins when the first item has
  // had its time and the field has filled up.
  return measure(
      [&](content::Simulation& sim) {
        Scene& s = sim.client(0).app->scene();
        SceneObject& floor = s.create("Pavimento");
        floor.transform().localPosition = centre + Vec3(0, -0.5f, 0);
        floor.add<BoxCollider>(Vec3(30, 1, 30));
        runners = std::make_unique<Runners>(s, centre);
      },
      [&](content::Simulation& sim, int f) {
        runners->drive(f);
        if (f % 75 != 0) return;
        App& app = *sim.client(0).app;
        const auto kind = static_cast<std::size_t>(app.random().range(0, 7));
        const Vec3 at = centre + Vec3(app.random().range(-12.0f, 12.0f), 5.5f, app.random().range(-12.0f, 12.0f));
        app.scene().spawn(content::kDropTemplates[kind], at);
      },
      [](Scene& s) { return s.findAllWithTag("Drop").size() >= 8; }, content::kDropLifeSeconds + 1.0, 1500);
}

void report(benchmark::State& state, const Figures& f, bool p99) {
  // The level was played before this call, so nothing is left to time, but the library still
  // expects its loop to be run.
  for (auto _ : state) {
  }
  if (!f.played) state.SkipWithError("the level did not play as measured");
  bench::setFigure(state, p99 ? f.p99 : f.median, "us");
}

void level_step_hexagons_median(benchmark::State& s) {
  report(s, hexagonFloors(), false);
}
void level_step_hexagons_p99(benchmark::State& s) {
  report(s, hexagonFloors(), true);
}
void level_step_drops_median(benchmark::State& s) {
  report(s, dropField(), false);
}
void level_step_drops_p99(benchmark::State& s) {
  report(s, dropField(), true);
}
// One iteration is fixed because each call plays a whole level, which the library would otherwise
// repeat to fill its minimum time. Median and p99 come from separate plays.
BENCHMARK(level_step_hexagons_median)->Name("physics.level_step_us.hexagons_median")->Iterations(1);
BENCHMARK(level_step_hexagons_p99)->Name("physics.level_step_us.hexagons_p99")->Iterations(1);
BENCHMARK(level_step_drops_median)->Name("physics.level_step_us.drops_median")->Iterations(1);
BENCHMARK(level_step_drops_p99)->Name("physics.level_step_us.drops_p99")->Iterations(1);

}  // namespace
}  // namespace party
