/*
 * Records HTTP replies during play and feeds them back in a replay. A reply finds its request by
 * two numbers, the channel's opening order and the request's order on that channel, so a replay
 * has to open channels and send in the recorded order. Recording wraps a real channel, while a
 * replay channel only parks callbacks until deliver finds their answers in a frame.
 */
#include "platform/replay/RecordedHttp.h"

#include "platform/app/App.h"
#include "platform/replay/RecordingWriter.h"

namespace party::replay {

namespace {

class RecordingChannel final : public HttpChannel {
 public:
  RecordingChannel(std::unique_ptr<HttpChannel> inner, std::shared_ptr<RecordingWriter> writer, std::uint32_t id)
      : inner_(std::move(inner)), writer_(std::move(writer)), id_(id) {}
  void send(HttpRequest request, std::function<void(const HttpReply&)> done) override {
    // Numbered on sending, not on reply: if request 1 is answered before request 0, each still
    // carries its own number.
    const std::uint64_t n = next_++;
    // The callback holds copies of what it needs instead of this, so it does not depend on the
    // channel still existing.
    inner_->send(std::move(request), [writer = writer_, id = id_, n, done = std::move(done)](const HttpReply& r) {
      writer->answer({id, n, r.status, r.body.dump()});
      done(r);
    });
  }

 private:
  std::unique_ptr<HttpChannel> inner_;
  std::shared_ptr<RecordingWriter> writer_;
  std::uint32_t id_;
  std::uint64_t next_ = 0;
};

}  // namespace

HttpConnect recordingHttp(HttpConnect inner, std::shared_ptr<RecordingWriter> writer) {
  // Shared, so that copies of the returned function go on counting in one sequence.
  auto opened = std::make_shared<std::uint32_t>(0);
  return [inner = std::move(inner), writer = std::move(writer), opened](App& app, std::chrono::milliseconds timeout) {
    return std::unique_ptr<HttpChannel>(std::make_unique<RecordingChannel>(inner(app, timeout), writer, (*opened)++));
  };
}

// Outside the unnamed namespace, because the friend declaration in HttpReplay names the class in
// party::replay.
class ReplayChannel final : public HttpChannel {
 public:
  ReplayChannel(std::shared_ptr<HttpReplay> replay, std::size_t id) : replay_(std::move(replay)), id_(id) {}
  void send(HttpRequest, std::function<void(const HttpReply&)> done) override {
    // Found by index on each send, since channels_ may move its elements when another channel
    // opens.
    HttpReplay::Channel& c = replay_->channels_[id_];
    c.waiting[c.next++] = std::move(done);
  }

 private:
  std::shared_ptr<HttpReplay> replay_;
  std::size_t id_;
};

HttpConnect HttpReplay::connect() {
  return [self = shared_from_this()](App&, std::chrono::milliseconds) -> std::unique_ptr<HttpChannel> {
    self->channels_.emplace_back();
    return std::make_unique<ReplayChannel>(self, self->channels_.size() - 1);
  };
}

void HttpReplay::deliver(const RecordedFrame& frame, App& app) {
  for (const HttpAnswer& a : frame.answers) {
    if (a.channel >= channels_.size()) continue;
    auto& waiting = channels_[a.channel].waiting;
    const auto it = waiting.find(a.request);
    if (it == waiting.end()) continue;  // the replay asked less than the game did
    // With exceptions off, a body that is not JSON becomes a discarded value and the callback is
    // still posted.
    HttpReply reply{a.status, nlohmann::json::parse(a.body, nullptr, false)};
    app.post([done = std::move(it->second), reply = std::move(reply)] { done(reply); });
    waiting.erase(it);
  }
}

}  // namespace party::replay
