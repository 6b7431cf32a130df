#include "platform/input/RecordedAxes.h"

#include <algorithm>

namespace party {

RecordedAxes& RecordedAxes::hold(glm::vec2 value, int frames) {
  values_.insert(values_.end(), static_cast<std::size_t>(std::max(frames, 0)), value);
  return *this;
}

void RecordedAxes::poll(Input& input) {
  VirtualAxes& axes = input.axes();
  if (finished()) {
    axes.release(horizontal_);
    axes.release(vertical_);
    return;
  }
  // A stick enabled meanwhile took the names: take them back for as long as the recording lasts.
  if (!axes.holds(horizontal_)) horizontal_ = axes.registerAxis(axes_.horizontal);
  if (!axes.holds(vertical_)) vertical_ = axes.registerAxis(axes_.vertical);
  const glm::vec2 v = values_[next_++];
  axes.set(horizontal_, v.x);
  axes.set(vertical_, v.y);
}

}  // namespace party
