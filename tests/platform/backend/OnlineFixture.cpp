/*
 * Runs an accounts server on a temporary folder and supplies client services that talk to it. The
 * services work by frames, so waitFor is what makes their requests finish: it alternates a short
 * sleep with a frame until a condition holds. Sign-in must be added before the backend if logins
 * are to carry an identity token. The helper confirmFirst goes round the client services and posts
 * to the server directly, blocking until it has its answers.
 */
#include "tests/platform/backend/OnlineFixture.h"

#include <chrono>

#include <httplib.h>

namespace party::test {

OnlineFixture::OnlineFixture() {
  accounts::AccountsSettings s;
  s.dataDir = serverDir_.path();
  s.threads = 2;
  // Tests sign their match tickets with this same kMatchKey, which is why the server accepts them.
  s.keys = accounts::Keys{"identity-key-for-client-tests-000", kMatchKey};
  s.log = [](std::string_view) {};
  server_ = std::make_unique<accounts::AccountsServer>(s);
  EXPECT_TRUE(server_->start());
}

SignIn& OnlineFixture::addSignIn(const std::string& name, HttpConnect connect) {
  auto& signIn = app().add<SignIn>(app(), SignIn::Options{connect ? connect : httpTo(server_->url()), name});
  signIn.initialize(SignInConfigBuilder().timeoutMs(2000).build());
  signIn.activate();
  return signIn;
}

Backend& OnlineFixture::addBackend(HttpConnect connect) {
  // A given connect is used without touching server_, which is null once noServer has been called
  // for the unreachable kind.
  Backend::Options options{connect ? connect : httpTo(server_->url()), {}, 2000};
  // The token is fetched when the backend asks for it, so a sign-in completed after this call
  // still counts. The lambda holds a plain pointer, so the service must live as long as the
  // backend can call it.
  if (SignIn* signIn = app().find<SignIn>()) options.identityToken = [signIn] { return signIn->identityToken(); };
  return app().add<Backend>(app(), options);
}

HttpConnect OnlineFixture::noServer(NoServer kind) {
  if (kind == NoServer::Silent) return offlineHttp();
  // The URL is copied first because the server object that supplies it is destroyed on the next
  // line. Services added afterwards must be given a connect of their own.
  const std::string closed = server_->url();
  server_.reset();
  return httpTo(closed);
}

bool OnlineFixture::waitFor(const std::function<bool()>& cond) {
  // Each round sleeps for at least a millisecond, so the wait lasts at least five seconds before
  // giving up. A condition that already holds costs no frame.
  for (int i = 0; i < 5000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app().frame();
  }
  // The last frame may have fulfilled the condition after its check.
  return cond();
}

void OnlineFixture::signInAndLogIn(const std::string& name) {
  // A service already in the app is reused, and name then has no effect.
  auto& signIn = app().find<SignIn>() ? app().get<SignIn>() : addSignIn(name);
  auto& backend = app().find<Backend>() ? app().get<Backend>() : addBackend();
  std::optional<bool> signedIn;
  signIn.authenticate([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(waitFor([&] { return signedIn.has_value(); }));
  ASSERT_TRUE(*signedIn);
  bool done = false;
  // The user name comes from the service and not from name, since a reused service may have been
  // added under another one.
  backend.login(
      {signIn.userName(), true, true}, [&](const LoginResult&) { done = true; },
      [&](const BackendError& e) {
        // An error also ends the wait, so the failure shows at once and not after the timeout.
        ADD_FAILURE() << e.report();
        done = true;
      });
  ASSERT_TRUE(waitFor([&] { return done; }));
  ASSERT_TRUE(backend.loggedIn());
}

void OnlineFixture::confirmFirst(const std::string& reporter, const std::string& matchTicket,
                                 const std::string& first) {
  httplib::Client c(server_->url());
  const auto post = [&](const std::string& path, const nlohmann::json& body, const std::string& session) {
    httplib::Headers h;
    if (!session.empty()) h.emplace("Authorization", "Bearer " + session);
    const auto r = c.Post(path, h, body.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200) << path << ": " << (r ? r->body : "no answer");
    // A failed call yields an empty object, so the value() lookups below fall back to an empty
    // string and do not throw.
    return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json::object();
  };
  // Each step feeds the next: the identity token opens the login, and the session from the login
  // authorises the report.
  const auto in = post("/v1/signin", {{"user", reporter}}, "");
  const auto login = post("/v1/login", {{"custom_id", reporter}, {"identity_token", in.value("identity_token", "")},
                                        {"create", true}}, "");
  post("/v1/matches/first", {{"match_ticket", matchTicket}, {"first", {first}}}, login.value("session", ""));
}

}  // namespace party::test
