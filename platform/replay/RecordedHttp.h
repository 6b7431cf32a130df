#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/HttpChannel.h"
#include "platform/replay/Recording.h"

namespace party::replay {

class RecordingWriter;

// Writes down each accounts server reply in the frame the client takes it in.
HttpConnect recordingHttp(HttpConnect inner, std::shared_ptr<RecordingWriter> writer);

// Channels whose requests are answered by the recorded replies, each in its recorded frame.
class HttpReplay : public std::enable_shared_from_this<HttpReplay> {
 public:
  HttpConnect connect();
  // Hands the frame's replies to the requests that wait for them, at the frame's start.
  void deliver(const RecordedFrame& frame, App& app);

 private:
  struct Channel {
    std::uint64_t next = 0;
    std::map<std::uint64_t, std::function<void(const HttpReply&)>> waiting;
  };
  friend class ReplayChannel;
  std::vector<Channel> channels_;
};

}  // namespace party::replay
