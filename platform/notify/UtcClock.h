#pragma once
#include <chrono>
#include <functional>

#include "platform/app/Service.h"

namespace party {

// The wall-clock time in UTC. Tests put their own source in.
class UtcClock : public Service {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  UtcClock() : source_([] { return std::chrono::system_clock::now(); }) {}

  TimePoint now() const { return source_(); }
  // The hour of the day now, 0 to 23.
  int hour() const;
  void setSource(Source source) { source_ = std::move(source); }

 private:
  Source source_;
};

}  // namespace party
