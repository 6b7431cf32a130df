#pragma once
#include <memory>

#include "platform/app/Service.h"
#include "platform/input/Input.h"

namespace party {
class App;
}

namespace party::replay {

class RecordingWriter;

// Writes down the player's input as the sources bring it, and closes each frame with its time.
// Added last, so its end of frame comes after every other service's.
class FrameRecorder final : public Service, public Input::Tap {
 public:
  FrameRecorder(App& app, std::shared_ptr<RecordingWriter> writer);
  ~FrameRecorder() override;

  void event(const Input::Event& e) override;
  void text(std::string_view typed) override;
  void render() override;

 private:
  App& app_;
  std::shared_ptr<RecordingWriter> writer_;
};

}  // namespace party::replay
