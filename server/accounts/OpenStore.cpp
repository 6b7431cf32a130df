#include "server/accounts/OpenStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/accounts/PostgresConnection.h"
#include "server/accounts/SqlStore.h"
#include "server/accounts/SqliteConnection.h"

namespace party::accounts {

namespace {
// The database and its journal files hold the hashes of device keys and tickets: like the keys
// file, one that others may read is refused rather than used.
void requirePrivate(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path f = file.string() + suffix;
    struct stat info {};
    if (::stat(f.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
      throw StoreError(f.string() + " is open to other users: chmod 600 it", false);
  }
}
}  // namespace

std::unique_ptr<Store> openStore(const std::string& db, const std::filesystem::path& dataDir, int connections,
                                 PoolWaits waits) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
    return std::make_unique<SqlStore>(connections, [&db] { return openPostgres(db); }, std::move(waits));
  std::filesystem::path file = dataDir / "accounts.sqlite";
  if (db.starts_with("sqlite:"))
    file = db.substr(7);
  else if (!db.empty())
    throw StoreError("unknown database (want sqlite:PATH or postgresql://...)", false);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  // Readable by its owner only; SQLite gives its journal files the database's mode.
  if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  requirePrivate(file);
  return std::make_unique<SqlStore>(connections, [&file] { return openSqlite(file); }, std::move(waits));
}

}  // namespace party::accounts
