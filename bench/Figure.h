#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

namespace party::bench {

// A figure that is not the time of one iteration (bytes, ratios, rates): printed as given.
// Timed benchmarks need nothing: their unit comes from the name's suffix (_ns, _us, _ms).
inline void setFigure(benchmark::State& state, double value, const std::string& unit, const std::string& goal = {}) {
  state.counters["value"] = value;
  state.SetLabel(goal.empty() ? unit : unit + "|" + goal);
}

// Figures drawn from one measurement, taken when the first of them runs: the measurement gives
// its result, or none and says why.
template <class Result>
class SharedMeasurement {
 public:
  using Measure = std::function<std::optional<Result>(std::string& error)>;
  using Set = std::function<void(benchmark::State&, const Result&)>;

  explicit SharedMeasurement(Measure measure) : shared_(std::make_shared<Shared>()) {
    shared_->measure = std::move(measure);
  }

  void figure(const char* name, Set set) const {
    benchmark::RegisterBenchmark(name, [shared = shared_, set = std::move(set)](benchmark::State& state) {
      for (auto _ : state)
        if (!shared->taken) shared->result = shared->measure(shared->error), shared->taken = true;
      if (!shared->result) return state.SkipWithError(shared->error.c_str());
      set(state, *shared->result);
    })->Iterations(1);
  }

 private:
  struct Shared {
    Measure measure;
    bool taken = false;
    std::optional<Result> result;
    std::string error;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace party::bench
