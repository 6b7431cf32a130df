#include "server/accounts/AccountsServer.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "server/accounts/AccountsApi.h"
#include "server/accounts/OpenStore.h"
#include "server/accounts/Page.h"
#include "server/accounts/Throttle.h"

namespace party::accounts {

using nlohmann::json;

namespace {
constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::size_t kKeepAliveRequests = 100000;

std::string bearerOf(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

void send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  if (reply.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(reply.retryAfterSeconds));
  res.set_header("Cache-Control", "no-store");
  res.set_content(reply.text.empty() ? reply.body.dump(-1, ' ', false, json::error_handler_t::replace) : reply.text,
                  "application/json");
}

Result<Keys> keysFor(const AccountsSettings& s) {
  if (s.keys) return *s.keys;
  return loadOrCreateKeys(s.keysFile.empty() ? s.dataDir / "accounts-keys.json" : s.keysFile);
}

// A body is refused on its headers, before any of it is read: a chunked body has no length to check
// in advance, and a compressed one could expand without bound.
std::optional<Reply> refusedBody(const httplib::Request& req) {
  const std::string encoding = req.get_header_value("Content-Encoding");
  if (!encoding.empty() && encoding != "identity")
    return errorReply(415, "compressed request bodies are not accepted");
  if (req.has_header("Transfer-Encoding")) return errorReply(411, "a request body needs a Content-Length");
  const std::string length = req.get_header_value("Content-Length");
  std::size_t bytes = 0;
  if (!length.empty() && (std::from_chars(length.data(), length.data() + length.size(), bytes).ec != std::errc{} ||
                          bytes > kMaxBody))
    return errorReply(413, fmt::format("the body is larger than {} bytes", kMaxBody));
  return std::nullopt;
}

// What the log may say about the database: never a connection string, which can hold a password.
std::string storeKind(const std::string& db) {
  return db.starts_with("postgres") ? "postgresql" : "sqlite";
}
}  // namespace

struct AccountsServer::Impl {
  // Throws StoreError when the store cannot be opened.
  Impl(AccountsSettings s, const Keys& keys)
      : settings(std::move(s)),
        store(openStore(settings.db, settings.dataDir, settings.threads)),
        api(*store, keys, settings),
        requests(settings.limits.requestsPerSecond, settings.limits.requestBurst) {
    routes();
  }

  void log(const std::string& line) const {
    if (settings.log)
      settings.log(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }

  using Handler = std::function<Reply(const Caller&, const json&, const httplib::Request&)>;

  // Every API route: the JSON body, and store failures as 503 (the address throttle runs before routing).
  httplib::Server::Handler wrap(bool wantsBody, Handler handler) {
    return [this, wantsBody, handler](const httplib::Request& req, httplib::Response& res) {
      const Caller caller{req.remote_addr, bearerOf(req)};
      json body = json::object();
      if (wantsBody) {
        body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return send(res, errorReply(400, "the body must be a JSON object"));
      }
      try {
        send(res, handler(caller, body, req));
      } catch (const StoreError& e) {
        log(fmt::format("accounts: {} {}: {}", req.method, req.path, e.what()));
        send(res, errorReply(503, "the accounts store is unavailable"));
      }
    };
  }

  void routes() {
    http.set_payload_max_length(kMaxBody);
    http.set_keep_alive_max_count(kKeepAliveRequests);
    // Also how long a stop waits for an idle kept-alive connection to let go.
    http.set_keep_alive_timeout(2);
    // Small answers on kept-alive connections would otherwise wait out the peer's delayed ACK.
    http.set_tcp_nodelay(true);
    const int threads = settings.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (const auto refused = refusedBody(req)) {
        send(res, *refused);
        res.set_header("Connection", "close");  // the unread body must not be taken for a request
        return httplib::Server::HandlerResponse::Handled;
      }
      if (const auto wait = requests.take("addr:" + req.remote_addr, api.nowMs())) {
        send(res, errorReply(429, "too many requests", wait));
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Post("/v1/signin", wrap(true, [this](auto& c, auto& b, auto&) { return api.signIn(c, b); }));
    http.Post("/v1/login", wrap(true, [this](auto& c, auto& b, auto&) { return api.login(c, b); }));
    http.Post("/v1/display-name", wrap(true, [this](auto& c, auto& b, auto&) { return api.setDisplayName(c, b); }));
    http.Post("/v1/statistics", wrap(true, [this](auto& c, auto& b, auto&) { return api.updateStatistics(c, b); }));
    http.Post("/v1/matches/first", wrap(true, [this](auto& c, auto& b, auto&) { return api.confirmFirst(c, b); }));
    http.Get("/v1/leaderboard", wrap(false, [this](auto& c, auto&, const httplib::Request& req) {
               return api.leaderboard(c, req.get_param_value("statistic"), req.get_param_value("start"),
                                      req.get_param_value("max"));
             }));
    http.Get("/v1/leaderboard/me", wrap(false, [this](auto& c, auto&, const httplib::Request& req) {
               return api.ownRow(c, req.get_param_value("statistic"));
             }));
    http.Get("/healthz",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
    http.Get("/", [this](const httplib::Request& req, httplib::Response& res) { page(req, res); });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) send(res, errorReply(res.status, res.status == 404   ? "no such route"
                                                             : res.status == 413 ? "the request is too large"
                                                                                 : "bad request"));
    });
    http.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
      log(fmt::format("accounts: {} {}: unexpected failure", req.method, req.path));
      send(res, errorReply(500, "internal error"));
    });
  }

  void page(const httplib::Request& req, httplib::Response& res) {
    PageView view;
    try {
      view.top = api.page(0, 100)->entries;
      if (req.has_param("name")) {
        view.searched = req.get_param_value("name");
        view.found = store->findEntry(*view.searched);
      }
    } catch (const StoreError& e) {
      log(fmt::format("accounts: GET /: {}", e.what()));
      res.status = 503;
    }
    // No scripts at all: even a name that slipped past escaping could not run.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(renderPage(view), "text/html; charset=utf-8");
  }

  AccountsSettings settings;
  std::unique_ptr<Store> store;
  AccountsApi api;
  Throttle requests;
  httplib::Server http;
  std::thread thread;
  int port = 0;
};

AccountsServer::AccountsServer(AccountsSettings settings) : settings_(std::move(settings)) {}

AccountsServer::~AccountsServer() {
  stop();
}

Status AccountsServer::start() {
  stop();
  const Result<Keys> keys = keysFor(settings_);
  if (!keys) return Failure{keys.error()};
  try {
    impl_ = std::make_unique<Impl>(settings_, keys.value());
  } catch (const StoreError& e) {
    return Failure{e.what()};
  }
  const auto& s = impl_->settings;
  impl_->port =
      s.port == 0 ? impl_->http.bind_to_any_port(s.bind) : (impl_->http.bind_to_port(s.bind, s.port) ? s.port : -1);
  if (impl_->port <= 0) return Failure{fmt::format("cannot listen on {} port {}", s.bind, s.port)};
  impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
  // A stop before the loop is up would be lost, so start returns only once it runs.
  while (!impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->log(fmt::format("accounts: serving {} ({})", url(), storeKind(s.db)));
  return Done{};
}

void AccountsServer::stop() {
  if (!impl_ || !impl_->thread.joinable()) return;
  impl_->http.stop();
  impl_->thread.join();
}

bool AccountsServer::running() const {
  return impl_ && impl_->thread.joinable() && impl_->http.is_running();
}

int AccountsServer::port() const {
  return impl_ ? impl_->port : 0;
}

std::string AccountsServer::url() const {
  const std::string& host = settings_.bind;
  return fmt::format("http://{}:{}", host.find(':') != std::string::npos ? "[" + host + "]" : host, port());
}

}  // namespace party::accounts
