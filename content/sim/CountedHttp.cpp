/*
 * Wraps an HTTP connector so that each channel it makes raises a shared count on send and lowers
 * it when the reply is handled.
 */
#include "content/sim/CountedHttp.h"

namespace party::content {

namespace {

class CountedChannel final : public HttpChannel {
 public:
  CountedChannel(std::unique_ptr<HttpChannel> inner, std::shared_ptr<int> inFlight)
      : inner_(std::move(inner)), inFlight_(std::move(inFlight)) {}
  void send(HttpRequest request, std::function<void(const HttpReply&)> done) override {
    ++*inFlight_;
    // The callback holds its own share of the count rather than this channel, so the count
    // outlives both.
    inner_->send(std::move(request), [inFlight = inFlight_, done = std::move(done)](const HttpReply& r) {
      // Lowered before done runs: a follow-up sent from within done takes the count 1, 0, 1, not
      // to 2.
      --*inFlight;
      done(r);
    });
  }

 private:
  std::unique_ptr<HttpChannel> inner_;
  std::shared_ptr<int> inFlight_;
};

}  // namespace

HttpConnect countedHttp(HttpConnect inner, std::shared_ptr<int> inFlight) {
  return [inner = std::move(inner), inFlight = std::move(inFlight)](App& app, std::chrono::milliseconds timeout) {
    return std::unique_ptr<HttpChannel>(std::make_unique<CountedChannel>(inner(app, timeout), inFlight));
  };
}

}  // namespace party::content
