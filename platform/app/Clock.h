#pragma once
#include <chrono>
#include <memory>

namespace party {

// Where frame time comes from: the wall clock for play, a fixed step for tests and simulation.
class Clock {
 public:
  virtual ~Clock() = default;
  // Waits as the target frame rate asks (a real clock only) and returns the frame's seconds.
  // displayPaced: the display's vsync already holds each frame to that rate.
  virtual float nextFrame(int targetFrameRate, bool displayPaced = false) = 0;
};

class RealClock final : public Clock {
 public:
  // paces false: the app is stepped by a loop that keeps the rate for many apps at once (the
  // server's hosts, many to a thread), so a wait in each would only add up.
  explicit RealClock(bool paces = true);
  float nextFrame(int targetFrameRate, bool displayPaced = false) override;

 private:
  std::chrono::steady_clock::time_point last_;
  bool paces_;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(float frameSeconds = 1.0f / 60.0f) : frame_(frameSeconds) {}
  float nextFrame(int, bool) override { return frame_; }
  void setFrameSeconds(float s) { frame_ = s; }

 private:
  float frame_;
};

}  // namespace party
