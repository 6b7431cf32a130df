#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/HttpChannel.h"

namespace party {

// JSON requests to one server on a thread of their own, in the order sent; each reply is handed
// back through app.post, so it arrives on the client's thread at the start of a frame.
class HttpWorker final : public HttpChannel {
 public:
  HttpWorker(App& app, const std::string& baseUrl, std::chrono::milliseconds timeout);
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;
  // Drops what is queued; a request in flight is cut off.
  ~HttpWorker() override;

  void send(HttpRequest request, std::function<void(const HttpReply&)> done) override;

 private:
  struct Job {
    HttpRequest request;
    std::function<void(const HttpReply&)> done;
  };
  void run();
  HttpReply perform(const HttpRequest& request);

  App& app_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  struct Client;
  std::unique_ptr<Client> client_;
  std::thread thread_;
};

}  // namespace party
