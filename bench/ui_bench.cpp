#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
#include "content/GameClient.h"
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
  app.setPaused(true);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpuStart = threadCpuSeconds();
  while (Clock::now() - start < std::chrono::seconds(3)) app.frame();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return (threadCpuSeconds() - cpuStart) * 1000.0 / wall;
}

// CPU time of the whole process (every thread, the driver's included), in ticks of the clock.
long processTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int k = 3; k < 14; ++k) fields >> skip;
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

pid_t launch(std::vector<std::string> args, const std::vector<std::string>& env, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  execvp(argv[0], argv.data());
  _exit(127);
}

void stopChild(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The game as a player starts it, in a 1280 x 720 window on a virtual display (Xvfb, drawn by
// the software renderer), idle in the main menu: the CPU of the whole process per second.
std::optional<double> windowedMenuMsPerSecond(std::string& error) {
  int display[2];
  if (pipe(display) != 0) return error = "no pipe", std::nullopt;
  const pid_t xvfb = launch({"Xvfb", "-displayfd", std::to_string(display[1]), "-screen", "0", "1280x720x24",
                             "-nolisten", "tcp"},
                            {}, display[1]);
  close(display[1]);
  char number[16] = {};
  const ssize_t got = read(display[0], number, sizeof number - 1);
  close(display[0]);
  if (got <= 0) {
    stopChild(xvfb);
    return error = "Xvfb did not start", std::nullopt;
  }
  const auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const auto data = std::filesystem::temp_directory_path() / "party-bench-windowed-menu";
  std::filesystem::remove_all(data);
  const pid_t game = launch({(self / "party").string(), "play", "--window", "1280x720", "--seed", "1", "--data-dir",
                             data.string()},
                            {"DISPLAY=:" + std::string(number, std::strcspn(number, "\n")), "SDL_AUDIODRIVER=dummy"});
  std::this_thread::sleep_for(std::chrono::seconds(4));  // started, settled in the menu
  const long from = processTicks(game);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long to = processTicks(game);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stopChild(game);
  stopChild(xvfb);
  if (from < 0 || to < from) return error = "the game did not keep running", std::nullopt;
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
}

void ui_menu_process_ms_per_s(benchmark::State& state) {
  std::optional<double> ms;
  std::string error;
  for (auto _ : state) ms = windowedMenuMsPerSecond(error);
  if (!ms) return state.SkipWithError(error.c_str());
  bench::setFigure(state, *ms, "ms/s",
                   "at most 1500; the idle main menu, the whole process in a 1280x720 window under Xvfb");
}
BENCHMARK(ui_menu_process_ms_per_s)->Name("ui.menu_process_ms_per_s")->Iterations(1);

void ui_menu_main_thread_ms_per_s_minimised(benchmark::State& state) {
  for (auto _ : state) bench::setFigure(state, minimisedMenuCpuMsPerSecond(), "ms/s", "under 5, minimised");
}
BENCHMARK(ui_menu_main_thread_ms_per_s_minimised)->Name("ui.menu_main_thread_ms_per_s_minimised")->Iterations(1);

}  // namespace
}  // namespace party
