/*
 * Measures the interface's cost in three ways: building the overlay of a crowded canvas, the main
 * thread's CPU in a paused idle menu inside this process, and the whole game process showing its
 * menu in a window. The first two drive an App frame by frame here, each setting up its own. The
 * third launches the game binary twice, for a short and a long run, and subtracts one from the
 * other. Its two figures share that one measurement.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
#include "bench/Processes.h"
#include "content/client/GameClient.h"
#include "platform/app/App.h"
#include "platform/net/ClientTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/window/ClientServices.h"

namespace party {
namespace {

// 200 interface elements in 40 rows of five: image, text, button with a label, slider, ring.
void fillCanvas(Scene& scene) {
  SceneObject& canvas = scene.create("Canvas");
  canvas.add<Canvas>();
  for (int row = 0; row < 40; ++row) {
    // Rows are 17 apart and 16 high, so they never overlap: row 0 starts at 10 and row 39 at 673,
    // ending at 689.
    const float y = 10.0f + static_cast<float>(row) * 17.0f;
    const auto at = [&](const std::string& name, float x, float w) -> SceneObject& {
      SceneObject& o = scene.create(name, &canvas);
      o.add<UIRect>(glm::vec2(0.0f), glm::vec2(x, y), glm::vec2(w, 16));
      return o;
    };
    at("Image", 80, 150).add<UIImage>(colors::grey).setFillAmount(0.7f);
    at("Text", 300, 200).add<UIText>("Punti " + std::to_string(row * 20), 14.0f);
    SceneObject& button = at("Button", 550, 180);
    button.add<UIImage>(colors::yellow).cornerRadius = 4;
    button.add<Button>();
    at("Slider", 800, 220).add<Slider>(0.0f, 10.0f, static_cast<float>(row % 10), true);
    UIImage& ring = at("Ring", 1000, 16).add<UIImage>(colors::cyan, UIImage::Shape::Ring);
    ring.fill = UIImage::Fill::Radial;
    ring.setFillAmount(static_cast<float>(row) / 40.0f);
  }
}

void ui_frame_us(benchmark::State& state) {
  AppOptions o;
  o.printLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-ui";
  App app(o);
  ClientServices s = makeClientServices(app, true);
  fillCanvas(app.scene());
  // One whole frame runs before the timing, so first-frame work stays out of the loop, which times
  // only buildOverlay.
  app.frame();
  Font& font = s.renderer.font();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.buildOverlay(font));
}
BENCHMARK(ui_frame_us)->Name("ui.frame_us")->Unit(benchmark::kMicrosecond);

// This clock stands still while the thread sleeps or waits, and it leaves out the other threads,
// so a frame that waits for its turn adds almost nothing.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The idle main menu on the wall clock with the silent renderer, minimised: the main thread's CPU
// time per second of running.
double minimisedMenuCpuMsPerSecond() {
  content::GameClientOptions o;
  o.app.printLog = false;
  o.app.realClock = true;
  o.app.dataDir = std::filesystem::temp_directory_path() / "party-bench-menu";
  o.net.transport = makeOfflineTransport();
  content::GameClient c = content::makeGameClient(std::move(o));
  App& app = *c.app;
  app.device().setTargetFrameRate(60);
  for (int i = 0; i < 30; ++i) app.frame();  // settled: created, signed out, ads loading
  // Pausing comes after the settling frames and before both clocks are first read, so the start-up
  // is not counted.
  app.setPaused(true);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpuStart = threadCpuSeconds();
  while (Clock::now() - start < std::chrono::seconds(3)) app.frame();
  // The last frame may run past the three seconds, so the CPU time is divided by the time really
  // elapsed: 12 ms over 3.0 s gives 4 ms/s.
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return (threadCpuSeconds() - cpuStart) * 1000.0 / wall;
}

struct Spent {
  double wallSeconds = 0, cpuSeconds = 0;  // CPU of every thread, the driver's included
  bool ok = false;
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The game as a player starts it, in a 1280 x 720 window on the display, until it has drawn the
// given number of frames of the main menu.
Spent playMenuFrames(const bench::VirtualDisplay& display, int frames) {
  const auto data = std::filesystem::temp_directory_path() / "party-bench-windowed-menu";
  // Each run starts without the data of the one before; a long run helped by the short one's files
  // would spoil their subtraction.
  std::filesystem::remove_all(data);
  const auto start = std::chrono::steady_clock::now();
  bench::Launch how;
  how.env = display.environment();
  const pid_t game = bench::launch({bench::gameBinary(), "play", "--window", "1280x720", "--seed", "1", "--frames",
                                    std::to_string(frames), "--data-dir", data.string()},
                                   how);
  int status = 0;
  rusage used{};
  // wait4 reaps the game and reports that child's own resource use, where getrusage would add up
  // all the children waited for. If it fails, the default Spent has ok false.
  if (wait4(game, &status, 0, &used) != game) return {};
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {wall, seconds(used.ru_utime) + seconds(used.ru_stime), WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

struct MenuRate {
  double cpuMsPerSecond = 0, framesPerSecond = 0;
};

// A short run and a long one on a virtual display (Xvfb, drawn by the software renderer): their
// difference is the idle main menu without the start-up.
std::optional<MenuRate> windowedMenu(std::string& error) {
  const bench::VirtualDisplay display;
  if (!display.started()) return error = "Xvfb did not start", std::nullopt;
  constexpr int kShort = 120, kLong = 420;
  const Spent a = playMenuFrames(display, kShort), b = playMenuFrames(display, kLong);
  // The start-up is in both runs and cancels out, leaving 300 frames: runs of 5 s and 10 s give
  // 300 / 5 = 60 fps.
  const double wall = b.wallSeconds - a.wallSeconds;
  // A wall difference of zero or less would make the divisions below meaningless, so it counts as
  // a failed measurement.
  if (!a.ok || !b.ok || wall <= 0) return error = "the game did not run its frames in the window", std::nullopt;
  return MenuRate{(b.cpuSeconds - a.cpuSeconds) * 1000.0 / wall, (kLong - kShort) / wall};
}

const bool kMenuFigures = [] {
  const bench::SharedMeasurement<MenuRate> menu(windowedMenu);
  menu.figure("ui.menu_process_ms_per_s", [](benchmark::State& s, const MenuRate& r) {
    bench::setFigure(s, r.cpuMsPerSecond, "ms/s",
                     "at most 1500; the idle main menu, the whole process in a 1280x720 window under Xvfb");
  });
  menu.figure("ui.menu_process_fps", [](benchmark::State& s, const MenuRate& r) {
    bench::setFigure(s, r.framesPerSecond, "fps", "60; the same menu, the same run");
  });
  return true;
}();

void ui_menu_main_thread_ms_per_s_minimised(benchmark::State& state) {
  for (auto _ : state) bench::setFigure(state, minimisedMenuCpuMsPerSecond(), "ms/s", "under 5, minimised");
}
BENCHMARK(ui_menu_main_thread_ms_per_s_minimised)->Name("ui.menu_main_thread_ms_per_s_minimised")->Iterations(1);

}  // namespace
}  // namespace party
