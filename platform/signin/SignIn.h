#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Service.h"
#include "platform/backend/HttpChannel.h"

namespace party {

class App;

struct SignInConfig {
  int timeoutMs = 5000;  // an attempt with no answer by then fails
};

// Builds a configuration: the defaults, with what is set changed.
class SignInConfigBuilder {
 public:
  SignInConfigBuilder& timeoutMs(int ms) {
    config_.timeoutMs = ms;
    return *this;
  }
  SignInConfig build() const { return config_; }

 private:
  SignInConfig config_;
};

// The platform game service: signs the local user in against the accounts server under the user
// name of signin.json, or the name given on the command line, or at first the system's login name;
// the device key the server registered the name to stays in the data folder. Completion callbacks
// run on the client's thread; no answer from the server is a failed attempt.
class SignIn : public Service {
 public:
  struct Options {
    HttpConnect connect;  // httpTo(the accounts server's URL), or offlineHttp() for the silent form
    std::string name;     // empty: signin.json, else the system's login name
  };
  SignIn(App& app, Options options);
  ~SignIn() override;

  void initialize(const SignInConfig& config);
  void setDebugLog(bool on) { debugLog_ = on; }
  // Makes this the platform's sign-in service: authenticate needs it.
  void activate() { active_ = true; }

  void authenticate(std::function<void(bool)> done);
  bool authenticated() const { return authenticated_; }
  // The name the server knows the user by; empty while signed out.
  const std::string& userName() const { return userName_; }
  void signOut();
  // Short-lived proof of the signed-in name for the backend's login; empty while signed out.
  const std::string& identityToken() const { return token_; }
  // Why the last attempt failed, for the player: what happened and what to do; empty after success.
  const std::string& failure() const { return failure_; }

 private:
  std::string nameToUse() const;
  void debug(const std::string& line) const;

  App& app_;
  Options options_;
  std::unique_ptr<HttpChannel> http_;
  bool debugLog_ = false;
  bool active_ = false;
  bool authenticated_ = false;
  std::string userName_;
  std::string token_;
  std::string failure_;
};

}  // namespace party
