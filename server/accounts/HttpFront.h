#pragma once
// The accounts server's connections: a few threads on epoll hold every socket without blocking, read
// each request whole under its deadlines, and hand only complete requests to a pool of workers; a
// worker may answer a kept-alive client's next request too, for a moment, while others are free.
// A slow or idle client costs a socket and a few buffers, never a thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "server/accounts/HttpMessage.h"
#include "server/accounts/Settings.h"

namespace party::accounts {

class HttpFront {
 public:
  struct Handlers {
    // Judges a request on its head alone, on the connections' thread; an answer given here is sent
    // at once and the connection closes, its body unread.
    std::function<std::optional<HttpResponse>(const HttpRequest&)> screen;
    // Answers a whole request on a worker.
    std::function<HttpResponse(const HttpRequest&)> handle;
  };

  HttpFront(ConnectionLimits limits, std::size_t maxBody, int workers, Handlers handlers);
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;
  ~HttpFront();

  // Binds HOST:PORT (0: a free port) and starts serving.
  Status listen(const std::string& host, int port);
  void stop();
  bool running() const;
  int port() const;

 private:
  struct Shared;
  struct Loop;
  std::unique_ptr<Shared> shared_;
  std::vector<std::unique_ptr<Loop>> loops_;
};

}  // namespace party::accounts
