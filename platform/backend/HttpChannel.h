#pragma once
// How a client service reaches the accounts server: JSON requests whose replies come back on the
// client's thread at the start of a later frame. The silent form answers every request the way an
// unreachable server does, so the services built on it need no "is it there?" anywhere.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace party {

class App;

struct HttpReply {
  int status = 0;  // 0: no answer (no connection, timeout)
  nlohmann::json body;
};

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string target;  // path and query
  nlohmann::json body;
  std::string bearer;
};

class HttpChannel {
 public:
  virtual ~HttpChannel() = default;
  virtual void send(HttpRequest request, std::function<void(const HttpReply&)> done) = 0;
};

// Opens a service's channel, with the time a request may take.
using HttpConnect = std::function<std::unique_ptr<HttpChannel>(App& app, std::chrono::milliseconds timeout)>;
// The server at http://HOST:PORT.
HttpConnect httpTo(std::string baseUrl);
// No server.
HttpConnect offlineHttp();

}  // namespace party
