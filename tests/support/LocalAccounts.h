#pragma once
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "server/accounts/AccountsServer.h"

namespace party::test {

// The accounts server on loopback, its data in dir, signing with keys (shared with the room server,
// as the servers of one deployment do); started. Link party_accounts.
inline std::unique_ptr<accounts::AccountsServer> localAccounts(const std::filesystem::path& dir,
                                                               const accounts::Keys& keys) {
  accounts::AccountsSettings s;
  s.dataDir = dir;
  s.threads = 4;
  s.keys = keys;
  s.log = [](std::string_view) {};
  auto server = std::make_unique<accounts::AccountsServer>(s);
  EXPECT_TRUE(server->start());
  return server;
}

}  // namespace party::test
