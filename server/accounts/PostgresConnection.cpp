/*
 * Implements Connection on one libpq connection. The constructor does all the setup: it connects,
 * creates the schema under a lock and prepares every statement, so run() only has to send
 * parameters and copy the rows out. Every error goes through fail(), which throws a StoreError
 * that says whether a unique constraint was the cause.
 */
#include "server/accounts/PostgresConnection.h"

#include <cstring>

#include <fmt/format.h>
#include <libpq-fe.h>

#include "server/accounts/Queries.h"

namespace party::accounts {

namespace {

// The SQLSTATE for a unique violation, the one error that fail() marks as a conflict.
constexpr const char* kUniqueViolation = "23505";

// Owns a PGresult and clears it on every way out, including when fail() throws. Copying is off
// because two owners would clear it twice; PQclear accepts null.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(r_); }
  PGresult* get() const { return r_; }

 private:
  PGresult* r_;
};

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const std::string& conninfo) : pg_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(pg_) != CONNECTION_OK) fail("connect", nullptr);
    std::string schema(kSchema);
    // Searching from the start again is fine because the replacement does not contain the marker.
    // The 4 is the marker's length.
    for (auto at = schema.find("@ID@"); at != std::string::npos; at = schema.find("@ID@"))
      schema.replace(at, 4, "BIGSERIAL PRIMARY KEY");
    // Several servers may start at once on one database: let one of them create the schema.
    exec("SELECT pg_advisory_lock(7345001)");
    // Quiets the notices that IF NOT EXISTS raises for each table already there. The whole text
    // goes to PQexec in one call, which runs it as one transaction.
    exec("SET client_min_messages = warning; " + schema);
    // The lock belongs to the session, not to a transaction, so without this other servers would
    // wait until this connection closed.
    exec("SELECT pg_advisory_unlock(7345001)");
    // Prepared statements live in their connection, so each one prepares the full set. The index
    // in kQuerySql makes the name, q0 onwards, and run() derives the same name from the Query
    // value, so the enum and the array must keep the same order.
    for (int i = 0; i < kQueryCount; ++i) {
      const std::string sql(kQuerySql[static_cast<std::size_t>(i)]);
      Result r(PQprepare(pg_, name(i).c_str(), sql.c_str(), 0, nullptr));
      expect(r, PGRES_COMMAND_OK, "prepare");
    }
  }

  ~PostgresConnection() override { PQfinish(pg_); }

  std::vector<Row> run(Query query, const std::vector<Value>& params) override {
    // Holds the parameters as text while libpq reads them. The pointers are taken only after the
    // last push_back, as growth would move the strings.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const auto& v : params)
      texts.push_back(std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                              : std::get<std::string>(v));
    std::vector<const char*> values;
    for (const auto& t : texts) values.push_back(t.c_str());
    // No types, lengths or formats are given, so parameters are sent as zero-terminated text, and
    // the final 0 asks for text results: a count comes back as digits.
    Result r(PQexecPrepared(pg_, name(static_cast<int>(query)).c_str(), static_cast<int>(values.size()), values.data(),
                            nullptr, nullptr, 0));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail("query", r.get());
    std::vector<Row> rows;
    for (int t = 0; t < PQntuples(r.get()); ++t) {
      Row row;
      for (int c = 0; c < PQnfields(r.get()); ++c) {
        // PQgetvalue gives an empty string for NULL too, so only this test keeps the two apart.
        if (PQgetisnull(r.get(), t, c))
          row.emplace_back();
        else
          row.emplace_back(
              std::string(PQgetvalue(r.get(), t, c), static_cast<std::size_t>(PQgetlength(r.get(), t, c))));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void begin() override { exec("BEGIN"); }
  void commit() override { exec("COMMIT"); }
  void rollback() override { exec("ROLLBACK"); }

 private:
  static std::string name(int query) { return "q" + std::to_string(query); }

  void exec(const std::string& sql) {
    Result r(PQexec(pg_, sql.c_str()));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("exec", r.get());
  }

  void expect(const Result& r, ExecStatusType want, const char* what) {
    if (PQresultStatus(r.get()) != want) fail(what, r.get());
  }

  // r is null when connecting failed; the connection's own message is used then, and conflict is
  // false.
  [[noreturn]] void fail(const char* what, PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const bool conflict = state && std::strcmp(state, kUniqueViolation) == 0;
    // The primary message only: the detail line may quote the values.
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    throw StoreError(fmt::format("postgresql {}: {}", what, primary ? primary : PQerrorMessage(pg_)), conflict);
  }

  PGconn* pg_;
};

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& conninfo) {
  return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace party::accounts
