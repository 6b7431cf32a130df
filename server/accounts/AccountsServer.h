#pragma once
#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "server/accounts/Settings.h"

namespace party::accounts {

// The accounts server: opens its store and keys, then serves the API and the leaderboard page on
// its own threads. Embeddable: a game process can run one on loopback beside its client.
class AccountsServer {
 public:
  explicit AccountsServer(AccountsSettings settings);
  AccountsServer(const AccountsServer&) = delete;
  AccountsServer& operator=(const AccountsServer&) = delete;
  ~AccountsServer();

  // Opens the store and the keys, binds and starts serving; fails when any of them cannot be had.
  Status start();
  void stop();
  bool running() const;
  int port() const;
  std::string url() const;  // http://HOST:PORT

 private:
  struct Impl;
  AccountsSettings settings_;
  std::unique_ptr<Impl> impl_;  // once started
};

}  // namespace party::accounts
