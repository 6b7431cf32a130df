#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "server/accounts/ConnectionPool.h"
#include "server/accounts/Sql.h"
#include "server/accounts/Store.h"

namespace party::accounts {

// "sqlite:PATH", "postgresql://..." (or "postgres://..."), or empty for accounts.sqlite in the
// data folder. Throws StoreError when the database cannot be opened.
std::unique_ptr<Store> openStore(const std::string& db, const std::filesystem::path& dataDir, int connections,
                                 PoolWaits waits = {});

}  // namespace party::accounts
