#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/accounts/AccountsServer.h"
#include "tests/support/AppFixture.h"

namespace party::test {

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string retryAfter;
  std::string text;
};

// An accounts server on loopback over the store named by the test's parameter ("SQLite" or
// "PostgreSQL"), with fixed keys and a clock the test moves.
class ServerFixture : public ::testing::TestWithParam<std::string> {
 protected:
  static inline const std::string kIdentityKey = "identity-key-for-tests-0123456789";
  static inline const std::string kMatchKey = "match-key-for-tests-0123456789abc";

  void SetUp() override;
  void TearDown() override { server_.reset(); }
  // Restarts on the same database with these settings changed.
  void restart(const std::function<void(accounts::AccountsSettings&)>& change);

  Answer post(const std::string& path, const nlohmann::json& body, const std::string& ticket = {});
  Answer get(const std::string& pathAndQuery, const std::string& ticket = {});

  // Signs in (registering when new) and logs in with create: the session ticket.
  std::string sessionFor(const std::string& user);
  nlohmann::json signIn(const std::string& user, const std::string& deviceKey = {});
  std::string matchTicket(const std::string& match, const std::vector<std::string>& players,
                          std::string key = kMatchKey);
  void advance(std::int64_t ms) { now_ += ms; }
  std::vector<std::string> logLines();

  TempDir dir_;
  std::string db_;
  std::atomic<std::int64_t> now_{1'800'000'000'000};
  accounts::AccountsSettings settings_;
  std::unique_ptr<accounts::AccountsServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::map<std::string, std::string> deviceKeys_;
};

// Every test of the routes runs on both stores.
using Accounts = ServerFixture;

}  // namespace party::test
