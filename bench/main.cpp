// Runs every figure and prints NAME VALUE UNIT lines; the set also goes to results.json.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

struct Row {
  std::string name, unit, goal;
  double value;
};

// What one figure took to run, from the end of the one before: a measurement shared by several
// figures is counted against the first of them.
struct Spent {
  std::string name;
  double seconds;
};

// Gives the time of one iteration. The library's adjusted time is in the run's own unit, so it is
// first divided back to seconds: 12 in a millisecond run becomes 0.012, and asking for us gives
// 12000. Any other unit gets plain seconds.
double timeIn(const benchmark::BenchmarkReporter::Run& run, const std::string& unit) {
  const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  if (unit == "ns") return seconds * 1e9;
  if (unit == "us") return seconds * 1e6;
  if (unit == "ms") return seconds * 1e3;
  return seconds;
}

// Turns each finished run into a printed line and a Row for main to save. A run with a counter
// called value is a figure the benchmark set itself; any other is a timing whose unit is read from
// the end of its name. Failed runs are printed but get no row, and aggregates are passed over.
class FigureReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    const Clock::time_point now = Clock::now();
    if (!runs.empty()) spent.push_back({runs.front().run_name.function_name, seconds(now - last_)});
    last_ = now;
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::printf("%s failed: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      if (run.run_type == Run::RT_Aggregate) continue;
      Row row{run.run_name.function_name, "", "", 0};
      if (auto it = run.counters.find("value"); it != run.counters.end()) {
        row.value = it->second.value;
        // The label holds the unit and, after a bar, an optional goal: "bytes|at most 72" splits
        // into "bytes" and "at most 72". Without a bar the whole label is the unit.
        const auto bar = run.report_label.find('|');
        row.unit = run.report_label.substr(0, bar);
        if (bar != std::string::npos) row.goal = run.report_label.substr(bar + 1);
      } else {
        // nav.level0_surface_ms gives ms; a name with no underscore is counted in seconds.
        const auto us = row.name.rfind('_');
        row.unit = us == std::string::npos ? "s" : row.name.substr(us + 1);
        row.value = timeIn(run, row.unit);
      }
      if (row.goal.empty())
        std::printf("%s %.6g %s\n", row.name.c_str(), row.value, row.unit.c_str());
      else
        std::printf("%s %.6g %s (goal: %s)\n", row.name.c_str(), row.value, row.unit.c_str(), row.goal.c_str());
      std::fflush(stdout);
      rows.push_back(row);
    }
  }
  std::vector<Row> rows;
  std::vector<Spent> spent;

 private:
  static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
  Clock::time_point last_ = Clock::now();
};

// Where the run's time went, longest first, so a slow figure is seen at once.
double loadAverage() {
  double load = 0;
  // getloadavg returns how many averages it filled in, so a failure shows as 0.
  return getloadavg(&load, 1) == 1 ? load : 0;
}

// Takes the list by value, so sorting it leaves the reporter's order alone.
void printTimes(std::vector<Spent> spent, double total, double loadBefore) {
  std::sort(spent.begin(), spent.end(), [](const Spent& a, const Spent& b) { return a.seconds > b.seconds; });
  std::printf("bench took %.0f s in all (load average %.1f at the start, %.1f at the end); by figure:\n", total,
              loadBefore, loadAverage());
  for (const Spent& s : spent)
    if (s.seconds >= 0.5) std::printf("  %6.1f s  %s\n", s.seconds, s.name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args{argv[0]};
  // The first argument becomes the library's filter pattern; further ones are not read.
  if (argc > 1) args.push_back(std::string("--benchmark_filter=") + argv[1]);
  std::vector<char*> cargs;
  // These pointers reach into the strings of args, so args must not change once they are taken.
  for (auto& a : args) cargs.push_back(a.data());
  int n = static_cast<int>(cargs.size());
  benchmark::Initialize(&n, cargs.data());
  const Clock::time_point started = Clock::now();
  const double loadBefore = loadAverage();
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printTimes(reporter.spent, std::chrono::duration<double>(Clock::now() - started).count(), loadBefore);

  nlohmann::json out = nlohmann::json::array();
  for (const Row& r : reporter.rows) {
    nlohmann::json row{{"name", r.name}, {"value", r.value}, {"unit", r.unit}};
    if (!r.goal.empty()) row["goal"] = r.goal;
    out.push_back(row);
  }
  const std::filesystem::path file = PARTY_BENCH_OUT;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << out.dump(2) << "\n";
  std::fprintf(stderr, "wrote %s\n", file.c_str());
  return reporter.rows.empty() ? 1 : 0;
}
