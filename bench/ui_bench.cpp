#include <time.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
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
  app.frame();
  Font& font = s.renderer.font();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.buildOverlay(font));
}
BENCHMARK(ui_frame_us)->Name("ui.frame_us")->Unit(benchmark::kMicrosecond);

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The idle main menu on the wall clock with the silent renderer: the main thread's CPU time per
// second of running, in the foreground at 60 frames per second or minimised.
double menuCpuMsPerSecond(bool minimised) {
  content::GameClientOptions o;
  o.app.printLog = false;
  o.app.realClock = true;
  o.app.dataDir = std::filesystem::temp_directory_path() / "party-bench-menu";
  o.net.transport = makeOfflineTransport();
  content::GameClient c = content::makeGameClient(std::move(o));
  App& app = *c.app;
  app.device().setTargetFrameRate(60);
  for (int i = 0; i < 30; ++i) app.frame();  // settled: created, signed out, ads loading
  app.setPaused(minimised);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpuStart = threadCpuSeconds();
  while (Clock::now() - start < std::chrono::seconds(3)) app.frame();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return (threadCpuSeconds() - cpuStart) * 1000.0 / wall;
}

void ui_menu_main_thread_ms_per_s(benchmark::State& state) {
  for (auto _ : state) bench::setFigure(state, menuCpuMsPerSecond(false), "ms/s", "the idle main menu at 60 fps");
}
BENCHMARK(ui_menu_main_thread_ms_per_s)->Name("ui.menu_main_thread_ms_per_s")->Iterations(1);

void ui_menu_main_thread_ms_per_s_minimised(benchmark::State& state) {
  for (auto _ : state) bench::setFigure(state, menuCpuMsPerSecond(true), "ms/s", "under 5, minimised");
}
BENCHMARK(ui_menu_main_thread_ms_per_s_minimised)->Name("ui.menu_main_thread_ms_per_s_minimised")->Iterations(1);

}  // namespace
}  // namespace party
