#pragma once
#include <string>

#include <benchmark/benchmark.h>

namespace party::bench {

// A figure that is not the time of one iteration (bytes, ratios, rates): printed as given.
// Timed benchmarks need nothing: their unit comes from the name's suffix (_ns, _us, _ms).
inline void setFigure(benchmark::State& state, double value, const std::string& unit, const std::string& goal = {}) {
  state.counters["value"] = value;
  state.SetLabel(goal.empty() ? unit : unit + "|" + goal);
}

}  // namespace party::bench
