#pragma once
#include <cstdint>
#include <memory>

#include "platform/net/ClientTransport.h"
#include "platform/replay/Recording.h"

namespace party::replay {

class RecordingWriter;

// Passes everything through to the inner transport and writes down what each link brings in.
std::shared_ptr<ClientTransport> makeRecordingTransport(std::shared_ptr<ClientTransport> inner,
                                                        std::shared_ptr<RecordingWriter> writer);

// Which recorded frame a replay is in; its links hand out that frame's events.
struct ReplayCursor {
  const Recording* recording = nullptr;
  std::size_t frame = 0;
  const RecordedFrame* current() const {
    return recording && frame < recording->frames.size() ? &recording->frames[frame] : nullptr;
  }
};

// Links that give back, frame by frame, what the recorded links brought in; what the client sends
// goes nowhere. A link connected beyond the recorded ones hears nothing.
std::shared_ptr<ClientTransport> makeReplayTransport(std::shared_ptr<const ReplayCursor> cursor);

}  // namespace party::replay
