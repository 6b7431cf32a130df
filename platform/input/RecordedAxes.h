#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace party {

// Plays a recorded stick into a pair of named axes, one value a frame, for replays and tests.
// While it plays it holds the names, taking them over from an on-screen stick; once played out
// it lets them go, for the next stick that is switched on.
class RecordedAxes final : public InputSource {
 public:
  explicit RecordedAxes(StickAxes axes) : axes_(std::move(axes)) {}

  // Adds frames with the stick held at value.
  RecordedAxes& hold(glm::vec2 value, int frames = 1);

  void poll(Input& input) override;
  bool finished() const { return next_ >= values_.size(); }

 private:
  StickAxes axes_;
  std::vector<glm::vec2> values_;
  std::size_t next_ = 0;
  AxisHandle horizontal_;
  AxisHandle vertical_;
};

}  // namespace party
