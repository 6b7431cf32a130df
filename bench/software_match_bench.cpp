#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
#include "bench/Processes.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;

// The last four cores this process may use: the match gets those and no more.
std::vector<int> fourCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> cores;
  for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < 4; --c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// Lines of a pipe as they come, until a deadline.
class Lines {
 public:
  Lines(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}
  std::optional<std::string> next() {
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t got = read(fd_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_;
  Clock::time_point deadline_;
  std::string buffer_;
};

struct Moment {
  Clock::time_point wall;
  double cpu = 0;
  unsigned long long frame = 0;
};

struct MatchRate {
  double framesPerSecond = 0, cores = 0;
};

// The game as a player starts it, in a 1280 x 720 window drawn by the software renderer, on four
// cores, playing a match by itself on the hexagon floors (the level with the most to draw): the
// frame rate and the cores it used from the start of the first round's play to its end.
std::optional<MatchRate> softwareMatch(std::string& error) {
  const bench::VirtualDisplay display;
  if (!display.started()) return error = "Xvfb did not start", std::nullopt;
  int errors[2];
  if (pipe(errors) != 0) return error = "no pipe", std::nullopt;
  const auto data = std::filesystem::temp_directory_path() / "party-bench-software-match";
  std::filesystem::remove_all(data);
  bench::Launch how;
  how.env = display.environment();
  how.errorsTo = errors[1];
  how.cores = fourCores();
  // A private room with bots at once: the public room's 30 s wait for players would measure nothing.
  const pid_t game = bench::launch({bench::gameBinary(), "play", "--autoplay", "--create", "--with-bots", "--levels",
                                    "6", "--window", "1280x720", "--seed", "1", "--data-dir", data.string()},
                                   how);
  close(errors[1]);
  Lines lines(errors[0], Clock::now() + std::chrono::seconds(150));
  std::optional<Moment> started, ended;
  while (!ended) {
    const auto line = lines.next();
    if (!line) break;
    unsigned long long frame = 0;
    int level = 0;
    const Moment now{Clock::now(), bench::processCpuSeconds(game), 0};
    if (std::sscanf(line->c_str(), "play: round 1 started: level %d at frame %llu", &level, &frame) == 2)
      started = Moment{now.wall, now.cpu, frame};
    else if (started && std::sscanf(line->c_str(), "play: round 1 ended at frame %llu", &frame) == 1)
      ended = Moment{now.wall, now.cpu, frame};
  }
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  close(errors[0]);
  if (!ended) return error = "the first round did not start and end in time", std::nullopt;
  const double wall = std::chrono::duration<double>(ended->wall - started->wall).count();
  return MatchRate{static_cast<double>(ended->frame - started->frame) / wall, (ended->cpu - started->cpu) / wall};
}

const bool kSoftwareMatchFigures = [] {
  const bench::SharedMeasurement<MatchRate> match(softwareMatch);
  match.figure("client.software_match_fps", [](benchmark::State& s, const MatchRate& r) {
    bench::setFigure(s, r.framesPerSecond, "fps",
                     "at least 30; a match's first round in a 1280x720 window, software renderer, four cores");
  });
  match.figure("client.software_match_cores", [](benchmark::State& s, const MatchRate& r) {
    bench::setFigure(s, r.cores, "cores", "at most 4; the same round, the whole process");
  });
  return true;
}();

}  // namespace
}  // namespace party
