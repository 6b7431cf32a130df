#pragma once
#include <memory>
#include <string>

#include "server/accounts/Settings.h"

namespace party::accounts {

// The accounts server: opens its store and keys, then serves the API and the leaderboard page on
// its own threads. Embeddable: a game process can run one on loopback beside its client.
class AccountsServer {
 public:
  // Throws StoreError or std::runtime_error when the store or the keys cannot be opened.
  explicit AccountsServer(AccountsSettings settings);
  AccountsServer(const AccountsServer&) = delete;
  AccountsServer& operator=(const AccountsServer&) = delete;
  ~AccountsServer();

  // Binds and starts serving; false when the address cannot be bound.
  bool start();
  void stop();
  bool running() const;
  int port() const;
  std::string url() const;  // http://HOST:PORT

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace party::accounts
