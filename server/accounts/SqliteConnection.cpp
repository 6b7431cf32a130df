#include "server/accounts/SqliteConnection.h"

#include <array>

#include <fmt/format.h>
#include <sqlite3.h>

#include "server/accounts/Queries.h"

namespace party::accounts {

namespace {

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::filesystem::path& file) {
    // NOMUTEX leaves out SQLite's own locking, so only one thread at a time may use the
    // connection.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) fail("open");
    sqlite3_busy_timeout(db_, 5000);
    std::string schema(kSchema);
    for (auto at = schema.find("@ID@"); at != std::string::npos; at = schema.find("@ID@"))
      schema.replace(at, 4, "INTEGER PRIMARY KEY");
    // SQLite keeps foreign_keys per connection and off by default, so each opening has to ask for
    // it.
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    // The tables must exist before the loop below, since preparing a statement looks them up.
    exec(schema.c_str());
    for (int i = 0; i < kQueryCount; ++i) {
      const auto& sql = kQuerySql[static_cast<std::size_t>(i)];
      if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                             &statements_[static_cast<std::size_t>(i)], nullptr) != SQLITE_OK)
        fail("prepare");
    }
  }

  ~SqliteConnection() override {
    // sqlite3_close refuses while statements are open, so they go first; finalizing a null one
    // does nothing.
    for (auto* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  std::vector<Row> run(Query query, const std::vector<Value>& params) override {
    sqlite3_stmt* s = statements_[static_cast<std::size_t>(query)];
    sqlite3_reset(s);
    // A reset keeps the old bindings; clearing them makes a parameter not given this time NULL.
    sqlite3_clear_bindings(s);
    for (std::size_t i = 0; i < params.size(); ++i) bind(s, static_cast<int>(i) + 1, params[i]);
    std::vector<Row> rows;
    for (;;) {
      const int step = sqlite3_step(s);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        sqlite3_reset(s);
        fail("step", step);
      }
      rows.push_back(rowOf(s));
    }
    sqlite3_reset(s);
    return rows;
  }

  // Takes the write lock at the start, so waiting for another writer happens here under the busy
  // timeout and not halfway, when a read would have to become a write.
  void begin() override { exec("BEGIN IMMEDIATE"); }
  void commit() override { exec("COMMIT"); }
  void rollback() override { exec("ROLLBACK"); }

 private:
  static void bind(sqlite3_stmt* s, int index, const Value& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v))
      sqlite3_bind_int64(s, index, *n);
    else {
      const auto& text = std::get<std::string>(v);
      sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }

  static Row rowOf(sqlite3_stmt* s) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
      if (sqlite3_column_type(s, c) == SQLITE_NULL) {
        row.emplace_back();
        continue;
      }
      // The text call comes before the byte count because it may convert the value: the integer 42
      // becomes "42", 2 bytes long.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, c))));
    }
    return row;
  }

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("exec");
  }

  [[noreturn]] void fail(const char* what, int code = 0) {
    // An extended code holds its primary code in the low byte: a unique violation, 2067, masks to
    // 19, SQLITE_CONSTRAINT.
    const int err = code ? code : sqlite3_extended_errcode(db_);
    throw StoreError(fmt::format("sqlite {}: {}", what, sqlite3_errmsg(db_)), (err & 0xff) == SQLITE_CONSTRAINT);
  }

  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, kQueryCount> statements_{};
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::filesystem::path& file) {
  return std::make_unique<SqliteConnection>(file);
}

}  // namespace party::accounts
