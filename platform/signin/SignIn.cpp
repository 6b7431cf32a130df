/*
 * Signs the local user in with one POST that carries a name and, when one is stored for that name,
 * its device key. The reply handler turns the answer into state: name and token on success, a text
 * for the player on failure. initialize, which opens the channel, and activate must both come
 * before authenticate. A success is also written to signin.json, where the next attempt looks for
 * its name and key.
 */
#include "platform/signin/SignIn.h"

#include "platform/app/App.h"
#include "platform/base/Check.h"
#include "platform/signin/SignInStore.h"
#include "platform/signin/UserName.h"

namespace party {

namespace {
SignInStore storeOf(App& app) {
  return SignInStore(app.device().configDir() / "signin.json");
}

std::string failureText(int status) {
  if (status == 0) return "Cannot reach the accounts server. Check your connection, then press Sign in.";
  if (status == 401)
    return "This name belongs to another device. Start the game with --name to play under another one.";
  if (status == 429) return "Too many sign-in attempts. Wait a minute, then press Sign in.";
  return "The accounts server could not sign you in (" + std::to_string(status) + "). Try Sign in again later.";
}
}  // namespace

SignIn::SignIn(App& app, Options options) : app_(app), options_(std::move(options)) {}

SignIn::~SignIn() = default;

void SignIn::initialize(const SignInConfig& config) {
  http_ = options_.connect(app_, std::chrono::milliseconds(config.timeoutMs));
}

void SignIn::debug(const std::string& line) const {
  if (debugLog_) app_.log().write("sign-in: " + line);
}

std::string SignIn::nameToUse() const {
  if (!options_.name.empty()) return makeUserName(options_.name);
  // The saved name is made valid again, so a file edited by hand still yields 3 to 25 accepted
  // characters.
  if (auto saved = storeOf(app_).userName()) return makeUserName(*saved);
  return systemUserName();
}

void SignIn::authenticate(std::function<void(bool)> done) {
  check(http_ != nullptr && active_, "the sign-in service is used before initialize and activate");
  const std::string name = nameToUse();
  nlohmann::json body{{"user", name}};
  if (auto key = storeOf(app_).deviceKey(name)) body["device_key"] = *key;
  debug("signing in as " + name);
  http_->send({"POST", "/v1/signin", std::move(body), {}}, [this, name, done = std::move(done)](const HttpReply& r) {
    const bool ok = r.status == 200 && r.body.is_object() && r.body.value("identity_token", "") != "";
    // A 200 without a token, or with an empty one, is a failure too; the player then gets the last
    // text of failureText, with (200) in it.
    if (!ok) {
      const std::string why =
          r.status == 0 ? "no answer from the accounts server"
                        : std::to_string(r.status) + " " + (r.body.is_object() ? r.body.value("error", "") : "");
      debug("failed: " + why);
      failure_ = failureText(r.status);
      return done(false);
    }
    userName_ = r.body.value("user", name);
    token_ = r.body["identity_token"];
    authenticated_ = true;
    failure_.clear();
    const auto key = r.body.find("device_key");
    // Filed under the name the server answered with, which can differ from the one sent; without a
    // string device_key in the reply, nullopt is passed.
    storeOf(app_).save(userName_,
                       key != r.body.end() && key->is_string() ? std::optional(key->get<std::string>()) : std::nullopt);
    debug("signed in as " + userName_);
    done(true);
  });
}

// Leaves signin.json alone, so a later authenticate can sign in with the same name and key.
void SignIn::signOut() {
  authenticated_ = false;
  userName_.clear();
  token_.clear();
  debug("signed out");
}

}  // namespace party
