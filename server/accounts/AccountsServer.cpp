/*
 * Turns HTTP requests into accounts API calls and leaderboard pages, and handles starting and
 * stopping the server. The front screens a request with refusedBody on its connections' thread,
 * then runs answer on a worker; answer times throttledRoute, which checks the address throttle
 * before route picks the API call. Impl holds the store, API, throttle and front of one run, and
 * start builds a fresh one. Handlers run on several workers at once and share that Impl.
 */
#include "server/accounts/AccountsServer.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "server/accounts/AccountsApi.h"
#include "server/accounts/AccountsMetrics.h"
#include "server/accounts/HttpFront.h"
#include "server/accounts/OpenStore.h"
#include "server/accounts/Page.h"
#include "server/accounts/Throttle.h"

namespace party::accounts {

using nlohmann::json;

namespace {
// The limit is inclusive: 16384 bytes pass, 16385 get a 413. The front enforces the same cap, but
// only after refusedBody has run, so an oversized request gets the JSON answer.
constexpr std::size_t kMaxBody = 16 * 1024;

std::string bearerOf(const HttpRequest& req) {
  const std::string header = req.header("Authorization");
  return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

HttpResponse send(const Reply& reply) {
  HttpResponse res;
  res.status = reply.status;
  if (reply.retryAfterSeconds > 0) res.setHeader("Retry-After", std::to_string(reply.retryAfterSeconds));
  res.setHeader("Cache-Control", "no-store");
  res.contentType = "application/json";
  // Ready-made text is sent as it stands; body is serialized only when text is empty. The replace
  // handler substitutes invalid UTF-8, where the default one would throw.
  res.body = reply.text.empty() ? reply.body.dump(-1, ' ', false, json::error_handler_t::replace) : reply.text;
  return res;
}

// Keys given in the settings win, then keysFile, then accounts-keys.json in the data directory.
Result<Keys> keysFor(const AccountsSettings& s) {
  if (s.keys) return *s.keys;
  return loadOrCreateKeys(s.keysFile.empty() ? s.dataDir / "accounts-keys.json" : s.keysFile);
}

// A body is refused on its headers, before any of it is read: a chunked body has no length to check
// in advance, and a compressed one could expand without bound.
std::optional<HttpResponse> refusedBody(const HttpRequest& req) {
  const std::string encoding = req.header("Content-Encoding");
  if (!encoding.empty() && encoding != "identity")
    return send(errorReply(415, "compressed request bodies are not accepted"));
  if (req.hasHeader("Transfer-Encoding")) return send(errorReply(411, "a request body needs a Content-Length"));
  const std::optional<std::size_t> bytes = contentLength(req);
  if (!bytes) return send(errorReply(400, "the Content-Length is not a number"));
  if (*bytes > kMaxBody) return send(errorReply(413, fmt::format("the body is larger than {} bytes", kMaxBody)));
  return std::nullopt;
}

using Post = Reply (AccountsApi::*)(const Caller&, const json&);
// routeOf reads this table too, so a new row is both served and counted under its own path.
const std::pair<const char*, Post> kPosts[] = {
    {"/v1/signin", &AccountsApi::signIn},
    {"/v1/login", &AccountsApi::login},
    {"/v1/display-name", &AccountsApi::setDisplayName},
    {"/v1/statistics", &AccountsApi::updateStatistics},
    {"/v1/matches/first", &AccountsApi::confirmFirst},
    {"/v1/matches/result", &AccountsApi::hostedResult},
};
// route matches these paths by hand: one added there but not here would be counted as "other".
const char* const kGets[] = {"/", "/healthz", "/v1/leaderboard", "/v1/leaderboard/me"};

// The path when a route serves it, else "other".
std::string routeOf(const std::string& path) {
  // The method plays no part: GET /v1/login is answered 404 yet counted under /v1/login.
  for (const char* get : kGets)
    if (path == get) return path;
  for (const auto& [post, handler] : kPosts)
    if (path == post) return path;
  return "other";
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
        meters(settings.metrics),
        store(openStore(settings.db, settings.dataDir, settings.threads, meters.poolWaits())),
        api(*store, keys, settings),
        requests(settings.limits.requestsPerSecond, settings.limits.requestBurst),
        http(settings.connections, kMaxBody, settings.threads,
             {refusedBody, [this](const HttpRequest& req) { return answer(req); }}) {}

  // Workers call this concurrently, so a settings.log callback must cope with several threads at
  // once.
  void log(const std::string& line) const {
    if (settings.log)
      settings.log(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }

  // The time covers the throttle and the handler, not the wait for a worker. Requests refused by
  // the screen or by the front itself never get here, so they are not counted.
  HttpResponse answer(const HttpRequest& req) {
    const auto began = std::chrono::steady_clock::now();
    HttpResponse res = throttledRoute(req);
    meters.request(req.method, routeOf(req.path), res.status,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    return res;
  }

  // Runs on a worker: the address throttle, then the route; store failures are 503.
  HttpResponse throttledRoute(const HttpRequest& req) {
    // Taken before routing, so even /healthz and unknown paths use up the address's allowance.
    if (const auto wait = requests.take("addr:" + req.remoteAddress, api.nowMs()))
      return send(errorReply(429, "too many requests", wait));
    try {
      return route(req);
    } catch (const StoreError& e) {
      // The store's own message goes to the log; the client gets a fixed text.
      log(fmt::format("accounts: {} {}: {}", req.method, req.path, e.what()));
      return send(errorReply(503, "the accounts store is unavailable"));
    } catch (const std::exception&) {
      log(fmt::format("accounts: {} {}: unexpected failure", req.method, req.path));
      return send(errorReply(500, "internal error"));
    }
  }

  HttpResponse route(const HttpRequest& req) {
    // HEAD runs the whole GET handler; the front then serializes the answer as head only.
    const bool get = req.method == "GET" || req.method == "HEAD";
    const Caller caller{req.remoteAddress, bearerOf(req)};
    // Does not touch the store, so a 200 here says nothing about the database.
    if (get && req.path == "/healthz") return HttpResponse{200, "text/plain", "ok\n", {}, false};
    if (get && req.path == "/") return page(req);
    if (get && req.path == "/v1/leaderboard")
      return send(api.leaderboard(caller, req.param("statistic"), req.param("start"), req.param("max")));
    if (get && req.path == "/v1/leaderboard/me") return send(api.ownRow(caller, req.param("statistic")));
    for (const auto& [path, handler] : kPosts) {
      if (req.method != "POST" || req.path != path) continue;
      // With exceptions off, malformed text parses to a discarded value, which is not an object.
      // Bad JSON and a valid array such as [1] therefore end in the same 400.
      const json body = json::parse(req.body, nullptr, false);
      if (!body.is_object()) return send(errorReply(400, "the body must be a JSON object"));
      return send((api.*handler)(caller, body));
    }
    return send(errorReply(404, "no such route"));
  }

  HttpResponse page(const HttpRequest& req) {
    PageView view;
    HttpResponse res;
    // Caught here rather than in throttledRoute so that a browser still gets an HTML page. What
    // was loaded before the failure stays: if only the name search fails, the top entries are
    // still passed to renderPage, under status 503.
    try {
      view.top = api.page(0, 100)->entries;
      if (req.hasParam("name")) {
        view.searched = req.param("name");
        view.found = store->findEntry(*view.searched);
      }
    } catch (const StoreError& e) {
      log(fmt::format("accounts: GET /: {}", e.what()));
      res.status = 503;
    }
    // No scripts at all: even a name that slipped past escaping could not run.
    res.setHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.setHeader("X-Content-Type-Options", "nosniff");
    res.contentType = "text/html; charset=utf-8";
    res.body = renderPage(view);
    return res;
  }

  // Must stay first: the members below are initialized from it.
  AccountsSettings settings;
  AccountsMetrics meters;
  std::unique_ptr<Store> store;
  AccountsApi api;
  Throttle requests;
  HttpFront http;  // last: it stops before what its handlers reach goes
};

AccountsServer::AccountsServer(AccountsSettings settings) : settings_(std::move(settings)) {}

AccountsServer::~AccountsServer() {
  stop();
}

Status AccountsServer::start() {
  // A second start is a restart: the old front and store are gone before new ones open, so a
  // failure from here on leaves nothing serving.
  stop();
  impl_.reset();
  const Result<Keys> keys = keysFor(settings_);
  if (!keys) return Failure{keys.error()};
  try {
    impl_ = std::make_unique<Impl>(settings_, keys.value());
  } catch (const StoreError& e) {
    return Failure{e.what()};
  }
  // The store is already open here, so no request can arrive ahead of it. On failure impl_ stays
  // set, but running() is false.
  const Status listening = impl_->http.listen(settings_.bind, settings_.port);
  if (!listening) return listening;
  impl_->log(fmt::format("accounts: serving {} ({})", url(), storeKind(settings_.db)));
  return Done{};
}

// Returns once the requests under way are done. Impl is kept, so port() and url() still answer
// afterwards, and stopping twice is harmless.
void AccountsServer::stop() {
  if (impl_) impl_->http.stop();
}

bool AccountsServer::running() const {
  return impl_ && impl_->http.running();
}

int AccountsServer::port() const {
  return impl_ ? impl_->http.port() : 0;
}

std::string AccountsServer::url() const {
  const std::string& host = settings_.bind;
  return fmt::format("http://{}:{}", host.find(':') != std::string::npos ? "[" + host + "]" : host, port());
}

}  // namespace party::accounts
