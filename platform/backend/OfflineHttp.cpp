/*
 * Answers each request with an empty reply of status 0.
 */
#include "platform/app/App.h"
#include "platform/backend/HttpChannel.h"

namespace party {
namespace {

class OfflineHttp final : public HttpChannel {
 public:
  explicit OfflineHttp(App& app) : app_(app) {}
  void send(HttpRequest, std::function<void(const HttpReply&)> done) override {
    // Posted rather than called here, so done does not run inside send, just as with a real
    // server.
    app_.post([done = std::move(done)] { done(HttpReply{}); });
  }

 private:
  App& app_;
};

}  // namespace

HttpConnect offlineHttp() {
  return [](App& app, std::chrono::milliseconds) -> std::unique_ptr<HttpChannel> {
    return std::make_unique<OfflineHttp>(app);
  };
}

}  // namespace party
