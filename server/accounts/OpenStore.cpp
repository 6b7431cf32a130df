#include "server/accounts/OpenStore.h"

#include "server/accounts/PostgresConnection.h"
#include "server/accounts/SqlStore.h"
#include "server/accounts/SqliteConnection.h"

namespace party::accounts {

std::unique_ptr<Store> openStore(const std::string& db, const std::filesystem::path& dataDir, int connections) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
    return std::make_unique<SqlStore>(connections, [&db] { return openPostgres(db); });
  std::filesystem::path file = dataDir / "accounts.sqlite";
  if (db.starts_with("sqlite:"))
    file = db.substr(7);
  else if (!db.empty())
    throw StoreError("unknown database (want sqlite:PATH or postgresql://...)", false);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  return std::make_unique<SqlStore>(connections, [&file] { return openSqlite(file); });
}

}  // namespace party::accounts
