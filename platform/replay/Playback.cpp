/*
 * Replay takes its time and input from the cursor's current frame; past the last one, time is zero
 * and no input comes.
 */
#include "platform/replay/Playback.h"

namespace party::replay {

float ReplayClock::nextFrame(int, bool) {
  const RecordedFrame* f = cursor_->current();
  return f ? f->delta : 0.0f;
}

void ReplayInput::poll(Input& input) {
  const RecordedFrame* f = cursor_->current();
  if (!f) return;
  for (const Input::Event& e : f->input) input.push(e);
  if (!f->typed.empty()) input.type(f->typed);
}

}  // namespace party::replay
