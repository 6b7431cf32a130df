#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/progress/NrbfGraph.h"
#include "platform/base/Result.h"

namespace party::nrbf {

// Bounds that keep hostile input from costing unbounded memory or stack.
struct Limits {
  std::size_t maxValues = std::size_t{1} << 17;  // members, elements and arguments together
  int maxDepth = 64;                             // objects nested inline in one another
};

// One whole message: the header, any records, the end record, and nothing after it. Every
// reference must name an object of the message and every library id a library record.
Result<Graph> readGraph(std::span<const std::uint8_t> data, const Limits& limits = {});

}  // namespace party::nrbf
