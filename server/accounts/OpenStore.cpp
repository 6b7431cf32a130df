#include "server/accounts/OpenStore.h"

#include <fcntl.h>
#include <unistd.h>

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
  // It holds the hashes of device keys and tickets: readable by its owner only (SQLite gives its
  // journal files the same mode).
  if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  return std::make_unique<SqlStore>(connections, [&file] { return openSqlite(file); });
}

}  // namespace party::accounts
