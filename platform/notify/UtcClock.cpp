#include "platform/notify/UtcClock.h"

namespace party {

int UtcClock::hour() const {
  // The system clock counts Unix time, which is UTC.
  const TimePoint t = now();
  const auto sinceMidnight = t - std::chrono::floor<std::chrono::days>(t);
  return static_cast<int>(std::chrono::floor<std::chrono::hours>(sinceMidnight).count());
}

}  // namespace party
