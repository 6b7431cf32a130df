// Runs every figure and prints NAME VALUE UNIT lines; the set also goes to results.json.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// An empty goal means the figure has none; it is then left out of both the printed line and the
// JSON.
struct Row {
  std::string name, unit, goal;
  double value;
};

double timeIn(const benchmark::BenchmarkReporter::Run& run, const std::string& unit) {
  // The library gives the time in the run's own unit, and the multiplier is units per second: 250
  // us / 1e6 is 0.00025 s, which the us branch turns back into 250.
  const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  if (unit == "ns") return seconds * 1e9;
  if (unit == "us") return seconds * 1e6;
  if (unit == "ms") return seconds * 1e3;
  return seconds;
}

class FigureReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A failed benchmark is printed but adds no row, so it is missing from the JSON and does not
      // count towards the exit code.
      if (run.error_occurred) {
        std::printf("%s failed: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      // Means and deviations over repetitions are dropped, since the single runs already have
      // their rows.
      if (run.run_type == Run::RT_Aggregate) continue;
      Row row{run.run_name.function_name, "", "", 0};
      if (auto it = run.counters.find("value"); it != run.counters.end()) {
        row.value = it->second.value;
        // The label reads as unit, bar, goal: "x|at least 2" gives unit x and goal "at least 2".
        // Without a bar the whole label is the unit.
        const auto bar = run.report_label.find('|');
        row.unit = run.report_label.substr(0, bar);
        if (bar != std::string::npos) row.goal = run.report_label.substr(bar + 1);
      } else {
        // A plain timing takes its unit from its name, so nav.build_ms is reported in ms whatever
        // unit the benchmark was registered with.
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
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args{argv[0]};
  if (argc > 1) args.push_back(std::string("--benchmark_filter=") + argv[1]);
  std::vector<char*> cargs;
  // These pointers reach into the strings of args, so args must not grow or change after this.
  for (auto& a : args) cargs.push_back(a.data());
  int n = static_cast<int>(cargs.size());
  benchmark::Initialize(&n, cargs.data());
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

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
  // Fails when no row came out, as with a filter that matches nothing.
  return reporter.rows.empty() ? 1 : 0;
}
