/*
 * Replays scripted input: the builder calls append one step per frame, and poll() runs the next
 * one on the Input until none are left.
 */
#include "platform/input/RecordedInput.h"

namespace party {

RecordedInput& RecordedInput::frame(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

RecordedInput& RecordedInput::press(glm::vec2 at) {
  return frame([at](Input& in) { in.touchDown(Input::kMouseFinger, at); });
}

RecordedInput& RecordedInput::drag(glm::vec2 to) {
  return frame([to](Input& in) { in.touchMove(Input::kMouseFinger, to); });
}

RecordedInput& RecordedInput::release(glm::vec2 at) {
  return frame([at](Input& in) { in.touchUp(Input::kMouseFinger, at); });
}

void RecordedInput::poll(Input& input) {
  if (finished()) return;
  // An empty step still uses up its frame, but calling an empty std::function would throw.
  if (const Step& step = steps_[next_++]) step(input);
}

}  // namespace party
