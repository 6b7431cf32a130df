#pragma once
#include <memory>

#include "platform/app/Clock.h"
#include "platform/input/Input.h"
#include "platform/replay/RecordingTransport.h"

namespace party::replay {

// The recorded frame's time.
class ReplayClock final : public Clock {
 public:
  explicit ReplayClock(std::shared_ptr<const ReplayCursor> cursor) : cursor_(std::move(cursor)) {}
  float nextFrame(int, bool) override;

 private:
  std::shared_ptr<const ReplayCursor> cursor_;
};

// The recorded frame's input, as the window brought it.
class ReplayInput final : public InputSource {
 public:
  explicit ReplayInput(std::shared_ptr<const ReplayCursor> cursor) : cursor_(std::move(cursor)) {}
  void poll(Input& input) override;

 private:
  std::shared_ptr<const ReplayCursor> cursor_;
};

}  // namespace party::replay
