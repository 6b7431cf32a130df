#pragma once
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/signin/SignIn.h"
#include "server/accounts/AccountsServer.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// No server at a URL, or no server at all (the silent form): the two ways a service finds nobody.
enum class NoServer { Unreachable, Silent };

// A client App beside an accounts server on loopback (SQLite in a temporary folder).
class OnlineFixture : public AppFixture {
 protected:
  static inline const std::string kMatchKey = "match-key-for-client-tests-000000";

  OnlineFixture();
  // The client first, so that no kept-alive connection holds the server's stop.
  ~OnlineFixture() override { app_.reset(); }
  // The sign-in service, initialised and activated, for the given --name; on this fixture's
  // server unless told otherwise.
  SignIn& addSignIn(const std::string& name, HttpConnect connect = {});
  // The backend, taking its identity token from the sign-in service when there is one.
  Backend& addBackend(HttpConnect connect = {});
  HttpConnect noServer(NoServer kind);
  // Frames (a millisecond apart in real time, for the server's answers) until cond holds.
  bool waitFor(const std::function<bool()>& cond);
  // Signs in and logs in with create: the steps every backend test starts from.
  void signInAndLogIn(const std::string& name);
  // Another player of the match, straight over HTTP, names who came first: a win needs three.
  void confirmFirst(const std::string& reporter, const std::string& matchTicket, const std::string& first);

  TempDir serverDir_;
  std::unique_ptr<accounts::AccountsServer> server_;
  std::thread::id clientThread_ = std::this_thread::get_id();
};

}  // namespace party::test
