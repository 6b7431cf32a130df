/*
 * Passes an app's input and frame times to a recording writer. It listens as the Input's tap from
 * construction to destruction, so the app must outlive it.
 */
#include "platform/replay/FrameRecorder.h"

#include "platform/app/App.h"
#include "platform/replay/RecordingWriter.h"

namespace party::replay {

FrameRecorder::FrameRecorder(App& app, std::shared_ptr<RecordingWriter> writer)
    : app_(app), writer_(std::move(writer)) {
  if (Input* input = app_.find<Input>()) input->setTap(this);
}

FrameRecorder::~FrameRecorder() {
  // Input must not keep a pointer to a destroyed recorder.
  if (Input* input = app_.find<Input>()) input->setTap(nullptr);
}

void FrameRecorder::event(const Input::Event& e) { writer_->input(e); }
void FrameRecorder::text(std::string_view typed) { writer_->text(typed); }
void FrameRecorder::render() { writer_->endFrame(app_.time().delta); }

}  // namespace party::replay
