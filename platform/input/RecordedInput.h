#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/input/Input.h"

namespace party {

// Plays a script of events, one list per frame, for tests and automated runs.
class RecordedInput final : public InputSource {
 public:
  using Step = std::function<void(Input&)>;

  // Adds the events of the next frame; an empty step is a frame with no events.
  RecordedInput& frame(Step step = {});
  // Mouse helpers: one finger, as a desktop player's mouse.
  RecordedInput& press(glm::vec2 at);
  RecordedInput& drag(glm::vec2 to);
  RecordedInput& release(glm::vec2 at);

  void poll(Input& input) override;
  bool finished() const { return next_ >= steps_.size(); }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace party
