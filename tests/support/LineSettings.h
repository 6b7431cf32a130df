#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/net/FaultyTransport.h"

namespace party::test {

// Whole matches over a clean and over a poor line. Seeds 5 and 13 over the poor line once had
// clients whose draw outran the owner's countdown.
struct LineSetting {
  int clients;
  std::uint64_t seed;
  LinkFaults faults;
};

inline void PrintTo(const LineSetting& s, std::ostream* os) {
  *os << s.clients << " clients, seed " << s.seed << ", loss " << s.faults.loss << ", " << s.faults.delayMs << " +- "
      << s.faults.jitterMs << " ms";
}

inline const LinkFaults kClean{};
inline const LinkFaults kPoor{0.05, 100, 20};

inline auto lineSettings() {
  return ::testing::Values(LineSetting{4, 5, kClean}, LineSetting{4, 5, kPoor}, LineSetting{4, 13, kPoor},
                           LineSetting{1, 5, kPoor});
}

inline std::string lineSettingName(const ::testing::TestParamInfo<LineSetting>& p) {
  const LineSetting& s = p.param;
  return std::to_string(s.clients) + "Clients_Seed" + std::to_string(s.seed) + (s.faults.any() ? "_Poor" : "_Clean");
}

}  // namespace party::test
