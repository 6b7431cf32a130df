#include "platform/app/Clock.h"

#include <algorithm>
#include <thread>

namespace party {

RealClock::RealClock(bool paces) : last_(std::chrono::steady_clock::now()), paces_(paces) {}

float RealClock::nextFrame(int targetFrameRate, bool displayPaced) {
  using namespace std::chrono;
  if (paces_ && targetFrameRate > 0) {
    // Paced by vsync, the wait is only a guard against a swap that does not block, and short
    // enough never to make the frame miss its vblank.
    const double part = displayPaced ? 0.75 : 1.0;
    const auto due = last_ + duration_cast<steady_clock::duration>(duration<double>(part / targetFrameRate));
    std::this_thread::sleep_until(due);
  }
  const auto now = steady_clock::now();
  const float dt = duration<float>(now - last_).count();
  last_ = now;
  // A long stall (a debugger, a dragged window) must not become one giant step.
  return std::clamp(dt, 0.0f, 1.0f / 3.0f);
}

}  // namespace party
