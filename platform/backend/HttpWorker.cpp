/*
 * Runs one server's requests on a worker thread. Send queues a job under the mutex and wakes the
 * thread, run takes jobs one at a time, and perform does the blocking HTTP exchange. The reply
 * goes back through app_.post, so handlers do not run on the worker.
 */
#include "platform/backend/HttpWorker.h"

#include <httplib.h>

#include "platform/app/App.h"

namespace party {

struct HttpWorker::Client {
  explicit Client(const std::string& url) : http(url) {}
  httplib::Client http;
};

HttpWorker::HttpWorker(App& app, const std::string& baseUrl, std::chrono::milliseconds timeout)
    : app_(app), timeout_(timeout), client_(std::make_unique<Client>(baseUrl)) {
  client_->http.set_connection_timeout(timeout_);
  client_->http.set_read_timeout(timeout_);
  client_->http.set_write_timeout(timeout_);
  client_->http.set_keep_alive(true);
  client_->http.set_tcp_nodelay(true);
  // Started last, once the client is set up, because run may use it at once.
  thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
  {
    // The flag is set under the mutex, or the worker could test it, miss the wake and sleep on
    // while join waits. Handlers of the cleared jobs are never called.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  client_->http.stop();
  thread_.join();
}

void HttpWorker::send(HttpRequest request, std::function<void(const HttpReply&)> done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(done)});
  }
  wake_.notify_one();
}

void HttpWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    HttpReply reply = perform(job.request);
    app_.post([done = std::move(job.done), reply = std::move(reply)] { done(reply); });
  }
}

HttpReply HttpWorker::perform(const HttpRequest& request) {
  httplib::Headers headers;
  if (!request.bearer.empty()) headers.emplace("Authorization", "Bearer " + request.bearer);
  // Invalid UTF-8 in the body is replaced, because a throwing dump would end the program from this
  // thread.
  const auto result =
      request.method == "POST"
          ? client_->http.Post(request.target, headers,
                               request.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                               "application/json")
          : client_->http.Get(request.target, headers);
  if (!result) return {};
  // With exceptions off, a body that is no JSON becomes a discarded value and the status survives,
  // as for a 502 with an HTML page.
  return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

HttpConnect httpTo(std::string baseUrl) {
  return [baseUrl = std::move(baseUrl)](App& app, std::chrono::milliseconds timeout) -> std::unique_ptr<HttpChannel> {
    return std::make_unique<HttpWorker>(app, baseUrl, timeout);
  };
}

}  // namespace party
