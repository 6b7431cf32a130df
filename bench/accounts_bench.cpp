// The accounts server under load: leaderboard reads over keep-alive connections against 1,000,000
// accounts in SQLite (the top ten, cached and not, and the own rows of the players ranked first, in
// the middle and last), the same load against our HTTP front with a trivial handler, and accepted
// wins. With PARTY_BENCH_PG
// set to a PostgreSQL URL, the read figures are taken there too.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "bench/Figure.h"
#include "platform/base/Check.h"
#include "server/accounts/AccountsServer.h"
#include "server/accounts/HttpFront.h"
#include "server/accounts/OpenStore.h"
#include "server/accounts/Queries.h"
#include "server/tickets/MatchTicket.h"
#include "tests/server/accounts/RawHttp.h"

namespace party {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Registers named benchmark figures before main runs, all sharing one Lab that starts servers on
// demand and remembers the loads it measures for several figures. A figure asks the Lab for a
// number; the Lab starts a server on fresh data, signs a user in for a session and has measure()
// send the requests. Later figures reuse the remembered Load, so the req/s and p99 of one load
// come from the same run. Some methods leave a server running for others, so they must run first:
// sqliteReads() before the own rows, uncachedReads() before the uncached comparison.
constexpr int kAccounts = 1'000'000;
constexpr int kConnections = 8;
constexpr auto kLoadTime = std::chrono::seconds(3);
constexpr int kWins = 300;
constexpr int kTurns = 2;
const std::string kTop10 = "/v1/leaderboard?statistic=Victories&start=0&max=10";
const std::string kOwnRow = "/v1/leaderboard/me?statistic=Victories";
// The own row is read for the players at these places of the list, by the list's own order.
struct Place {
  const char* name;
  int offset;
};
constexpr std::array<Place, 3> kPlaces{{{"top", 0}, {"median", kAccounts / 2}, {"last", kAccounts - 1}}};
// The offset counts the rows skipped, so median (500,000) gives the 500,001st account and last
// (999,999) the millionth. Equal victories are ordered by the lower reached value, which keeps the
// choice definite among the many accounts with a single win.
std::string rankedAt(const Place& p) {
  return fmt::format("SELECT custom_id FROM accounts ORDER BY victories DESC, reached ASC LIMIT 1 OFFSET {}", p.offset);
}
// Emptied after the accounts are filled in directly: the store fills it again from them on opening.
const char* kDropRankCounts = "DELETE FROM wins_at_least";
const accounts::Keys kKeys{"bench-identity-key-0123456789abcdef", "bench-match-key-0123456789abcdef"};

// A Load left at zero means a failed measurement, since measure() returns one when any request
// failed. Callers such as p99UnderSlowClients() and versusBare() test rps for that.
struct Load {
  double rps = 0;
  double p99Ms = 0;
};

// Takes its own copy because it sorts. The index is n * 99 / 100 in whole numbers: 300 samples
// give index 297, so the two slowest are left out, while 100 samples give index 99, the slowest of
// all.
double p99(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// kConnections keep-alive clients asking for target as fast as answers come.
Load measure(const std::string& url, const std::string& target, const std::string& ticket) {
  // One vector per thread, sized before the threads start, so each thread appends to its own
  // without a lock. They are read only after the joins.
  std::vector<std::vector<double>> latencies(kConnections);
  std::atomic<bool> failed{false};
  const auto until = Clock::now() + kLoadTime;
  std::vector<std::thread> threads;
  for (int c = 0; c < kConnections; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client(url);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const httplib::Headers headers{{"Authorization", "Bearer " + ticket}};
      // The deadline is checked between requests, so a request begun just before it still runs to
      // its end and is counted.
      while (Clock::now() < until) {
        const auto start = Clock::now();
        const auto r = client.Get(target, headers);
        // A failure doesn't stop the loop. It only marks the whole measurement as void, so a
        // server that answers errors quickly can't pass for a fast one.
        if (!r || r->status != 200) failed = true;
        latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  if (failed) return {};
  // The rate divides by the nominal three seconds, not by the time that really passed: 60,000
  // answers in all give 20,000 req/s.
  return {static_cast<double>(all.size()) / std::chrono::duration<double>(kLoadTime).count(), p99(all)};
}

// The 1,000,000 accounts, built once into build/bench/ and copied for each run.
std::filesystem::path cachedDatabase() {
  const auto file = std::filesystem::path(PARTY_BENCH_OUT).parent_path() / "accounts-1m-v3.sqlite";
  if (std::filesystem::exists(file)) return file;
  // The database is built under another name and renamed only when complete, so an interrupted
  // build is never taken for the finished file. The next run removes the leftover and starts
  // again. A change to the rows or the schema needs a new file name, or the old cached file goes
  // on being used.
  const auto partial = file.string() + ".partial";
  std::filesystem::remove(partial);
  accounts::openStore("sqlite:" + partial, {}, 1);  // the schema
  sqlite3* db = nullptr;
  sqlite3_open(partial.c_str(), &db);
  // One transaction around the whole fill avoids a commit per row, and synchronous=OFF skips
  // waiting for the disk. A crash can at worst spoil the partial file, which is rebuilt anyway.
  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // The lower-case key serves as custom_key and display_key, and the mixed-case name as custom_id
  // and display_name, so four values fill six columns.
  sqlite3_prepare_v2(db,
                     "INSERT INTO accounts (custom_key, custom_id, display_name, display_key, victories, reached) "
                     "VALUES (?1, ?2, ?2, ?1, ?3, ?4)",
                     -1, &insert, nullptr);
  // The fixed seed repeats the same draws when the file is built again with the same standard
  // library.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 1; i <= kAccounts; ++i) {
    const std::string name = fmt::format("Player{}", i);
    const std::string key = fmt::format("player{}", i);
    const double u = unit(random);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    // Most have one to a few wins, a few a great many: P(wins >= k) = k^-1.43.
    sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(std::pow(1.0 - u, -0.7)));
    sqlite3_bind_int64(insert, 4, i);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, kDropRankCounts, nullptr, nullptr, nullptr);
  // The checkpoint moves what the write-ahead log holds into the main file. That matters because
  // the runs copy this one file and no log beside it.
  sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Opening the store again fills the rank counts deleted above, before the rename, so that each
  // copy starts with them ready and no measured server has to build them.
  accounts::openStore("sqlite:" + partial, {}, 1);
  std::filesystem::rename(partial, file);
  return file;
}

class Lab {
 public:
  // A server on a copy of the cached database (or on db when given), limits off.
  std::unique_ptr<accounts::AccountsServer> serve(const std::string& db, bool cache = true) {
    accounts::AccountsSettings s;
    if (!cache) s.leaderboardCacheMs = 0;
    // Each server gets a numbered folder of its own, so writes made in one run don't reach
    // another's data. The increment also gives freshUser() a new name, so serve() comes before
    // freshUser().
    s.dataDir = dir_ / std::to_string(++runs_);
    s.db = db;
    std::filesystem::create_directories(s.dataDir);
    if (db.empty()) std::filesystem::copy_file(cachedDatabase(), s.dataDir / "accounts.sqlite");
    // winP99Ms() signs its match tickets with the same kKeys, so the server must be given them to
    // accept the wins.
    s.keys = kKeys;
    s.limits.requestsPerSecond = 0;
    s.limits.writesPerSecond = 0;
    s.log = [](std::string_view) {};
    auto server = std::make_unique<accounts::AccountsServer>(s);
    check(static_cast<bool>(server->start()), "the benchmark's accounts server starts");
    return server;
  }

  // A user of its own for each run: a PostgreSQL database keeps its users from run to run.
  std::string freshUser(const char* role) { return fmt::format("{}{}x{}", role, ::getpid(), runs_); }

  // Two steps: the sign-in yields an identity token, and the login trades it for the session that
  // the reads send as their bearer ticket. The user name is also the custom_id, so passing the
  // name of a filled-in account opens a session for that account and its place in the list.
  static std::string session(const std::string& url, const std::string& user) {
    httplib::Client c(url);
    const auto in = json::parse(c.Post("/v1/signin", json{{"user", user}}.dump(), "application/json")->body);
    const json login{{"custom_id", user}, {"identity_token", in["identity_token"]}, {"create", true}};
    return json::parse(c.Post("/v1/login", login.dump(), "application/json")->body)["session"];
  }

  // Measures once and returns the remembered result afterwards. It also leaves reader_, ticket_
  // and topBody_ set, which sqliteOwnRows() and versusBare() rely on. The body is fetched before
  // the load because versusBare() needs its size.
  const Load& sqliteReads() {
    if (!reads_) {
      reader_ = serve("");
      ticket_ = session(reader_->url(), freshUser("reader"));
      httplib::Client c(reader_->url());
      topBody_ = c.Get(kTop10, {{"Authorization", "Bearer " + ticket_}})->body;
      reads_ = measure(reader_->url(), kTop10, ticket_);
    }
    return *reads_;
  }

  const Load& sqliteOwnRows(std::size_t place) {
    // Called for its side effect: reader_ must be running before the own rows can be asked for.
    sqliteReads();
    std::optional<Load>& load = ownRows_[place];
    // The place is looked up in the cached database, of which the reader's data is a copy, so the
    // name stands for the same account in both. The lookup and the sign-in are done before
    // measure() starts its clock.
    if (!load) load = measure(reader_->url(), kOwnRow, session(reader_->url(), placedInSqlite(kPlaces[place])));
    return *load;
  }

  // The server (its page cache on or off) against our own HTTP front with the same workers
  // answering a constant body of the same size from a trivial handler, measured in turns so that
  // a busy machine weighs on both alike: the best of each.
  double versusBare(bool cached) {
    sqliteReads();  // the top ten's body, whose size the trivial answer copies
    // The remembered load counts as the server's first turn. With the cache off, uncachedReads()
    // must run here, before the next lines, because it sets uncachedServer_ and uncachedTicket_.
    double best = cached ? reads_->rps : uncachedReads("").rps, bestBare = 0;
    const std::string url = cached ? reader_->url() : uncachedServer_->url();
    const std::string& ticket = cached ? ticket_ : uncachedTicket_;
    const accounts::AccountsSettings settings;
    // The handler below holds this string by reference, so it is declared before the front and
    // outlives it.
    const std::string body(topBody_.size(), 'x');
    accounts::HttpFront bare(settings.connections, 1 << 16, settings.threads,
                             {[](const accounts::HttpRequest&) { return std::optional<accounts::HttpResponse>(); },
                              [&body](const accounts::HttpRequest&) {
                                accounts::HttpResponse res;
                                res.contentType = "application/json";
                                res.body = body;
                                return res;
                              }});
    check(static_cast<bool>(bare.listen("127.0.0.1", 0)), "the trivial HTTP front starts");
    // With two turns the order is server (the earlier load), bare, server, bare. The last turn
    // skips the server because its first was taken before the loop, so both sides have two tries.
    for (int turn = 0; turn < kTurns; ++turn) {
      bestBare = std::max(bestBare, measure(fmt::format("http://127.0.0.1:{}", bare.port()), kTop10, "x").rps);
      if (turn + 1 < kTurns) best = std::max(best, measure(url, kTop10, ticket).rps);
    }
    bare.stop();
    return bestBare > 0 ? best / bestBare : 0;
  }

  // The same reads with the page cache off: every request goes to the database.
  const Load& uncachedReads(const std::string& db) {
    // Remembered per kind of database, not per URL: a second PostgreSQL URL in the same process
    // would get the first one's figures.
    std::optional<Load>& load = db.empty() ? uncached_ : pgUncached_;
    if (!load) {
      auto server = serve(db, false);
      // Seeding follows serve(), whose opening of the store sets up the tables that the rows go
      // into.
      if (!db.empty()) seedPostgres(db.c_str());
      const std::string ticket = session(server->url(), freshUser("reader"));
      load = measure(server->url(), kTop10, ticket);
      // The SQLite server is kept for versusBare(false). The PostgreSQL one stops at the end of
      // this block.
      if (db.empty()) uncachedServer_ = std::move(server), uncachedTicket_ = ticket;
    }
    return *load;
  }

  // The usual reads while 16 connections send their heads a byte a second and 16 kept-alive clients
  // ask for /healthz every 1.5 s; -1 when a read went unanswered.
  double p99UnderSlowClients() {
    auto server = serve("");
    const std::string ticket = session(server->url(), freshUser("reader"));
    // Declared after the server, so the slow clients are gone before the server is destroyed.
    const test::SlowClients slow(server->port(), 16, 16);
    // Gives the slow clients half a second to connect and occupy the server before the measured
    // reads begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Load load = measure(server->url(), kTop10, ticket);
    // A failed load has rps 0, so it gives -1 too, and not a p99 of 0 that would look excellent.
    return load.rps > 0 && slow.unanswered() == 0 ? load.p99Ms : -1;
  }

  // Wins one after another, each committed before its answer.
  double winP99Ms() {
    auto server = serve("");
    const std::string winner = freshUser("winner");
    const std::string ticket = session(server->url(), winner);
    httplib::Client c(server->url());
    const httplib::Headers headers{{"Authorization", "Bearer " + ticket}};
    std::vector<double> ms;
    for (int i = 0; i < kWins; ++i) {
      // Each win has its own match name, ending in -0 to -299, and lists the winner among the four
      // players. The ticket is minted before the clock starts, so signing it isn't part of the
      // time.
      const std::string match = tickets::mintMatchTicket(
          {fmt::format("{}-{}", winner, i), "Room1", {winner, "b", "c", "d"}, 4'000'000'000}, kKeys.match);
      const json body{{"updates", json::array({{{"name", "Victories"}, {"value", 1}}})}, {"match_ticket", match}};
      const auto start = Clock::now();
      const auto r = c.Post("/v1/statistics", headers, body.dump(), "application/json");
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      // One refused or lost win voids the figure, since the time of a refusal says nothing about
      // the time of a commit.
      if (!r || r->status != 200) return -1;
    }
    return p99(ms);
  }

  // Reads on PostgreSQL, its accounts table filled to the same size once (it keeps them).
  std::optional<Load> postgresReads() {
    // Without the variable the PostgreSQL methods return nothing, and their figures are reported
    // as skipped, not as zero.
    const char* url = std::getenv("PARTY_BENCH_PG");
    if (!url) return std::nullopt;
    if (!pgReads_) {
      auto server = serve(url);
      seedPostgres(url);
      const std::string ticket = session(server->url(), freshUser("reader"));
      pgReads_ = measure(server->url(), kTop10, ticket);
    }
    return pgReads_;
  }

  std::optional<Load> postgresOwnRows(std::size_t place) {
    const char* url = std::getenv("PARTY_BENCH_PG");
    if (!url) return std::nullopt;
    if (!pgOwnRows_[place]) {
      auto server = serve(url);
      seedPostgres(url);
      // seedPostgres() must come before this lookup, which needs a full million rows to find the
      // last place. The arguments are evaluated before the call, so neither the lookup nor the
      // sign-in is timed.
      pgOwnRows_[place] = measure(server->url(), kOwnRow, session(server->url(), placedInPostgres(url, kPlaces[place])));
    }
    return pgOwnRows_[place];
  }

  // What an own row costs on PostgreSQL: the store's call (its prepared statement, the loopback
  // round trip included), and the statement alone inside the server, its cached plan run in a
  // loop there (the loop's own small cost included).
  struct PgOwnRowCost {
    // Both are averages per call in microseconds. Their difference is roughly what the client
    // library, the round trip and the store's own code add to the statement.
    double callUs = 0, sqlUs = 0;
  };
  std::optional<PgOwnRowCost> postgresOwnRowCost(std::size_t place) {
    const char* url = std::getenv("PARTY_BENCH_PG");
    if (!url) return std::nullopt;
    if (!pgCosts_[place]) {
      seedPostgres(url);
      const auto store = accounts::openStore(url, {}, 1);
      const std::int64_t id = store->account(placedInPostgres(url, kPlaces[place])).value().id;
      constexpr int kCalls = 5000, kRuns = 20000;
      const auto start = Clock::now();
      // One call after another on a single thread, so the average is the plain cost of a call with
      // no queueing in it. DoNotOptimize keeps the compiler from dropping the unused results.
      for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(store->ownEntry(id));
      const double callUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kCalls;
      PGconn* c = PQconnectdb(url);
      const std::string_view sql = accounts::kQuerySql[static_cast<std::size_t>(accounts::Query::OwnEntry)];
      // PL/pgSQL runs a query whose result is discarded as PERFORM in place of SELECT, so the
      // leading "SELECT " is cut off; the store's statement must begin with exactly that. Its $1
      // becomes the function's first argument, the account id, and $2 is the number of runs.
      // clock_timestamp() is used because now() stands still within a transaction. A loop of
      // 20,000 runs taking 0.4 s returns 20 us.
      PQclear(PQexec(c, fmt::format("CREATE FUNCTION pg_temp.own_row_us(BIGINT, INT) RETURNS FLOAT8 LANGUAGE plpgsql "
                                    "AS $f$ DECLARE t0 TIMESTAMPTZ := clock_timestamp(); BEGIN "
                                    "FOR i IN 1..$2 LOOP PERFORM {}; END LOOP; "
                                    "RETURN EXTRACT(EPOCH FROM clock_timestamp() - t0) * 1e6 / $2; END $f$",
                                    sql.substr(std::string_view("SELECT ").size()))
                            .c_str()));
      // Must use the same connection: a function in pg_temp exists only for the session that
      // created it.
      PGresult* r = PQexec(c, fmt::format("SELECT pg_temp.own_row_us({}, {})", id, kRuns).c_str());
      check(PQresultStatus(r) == PGRES_TUPLES_OK, std::string("the own row runs in a loop: ") + PQerrorMessage(c));
      pgCosts_[place] = PgOwnRowCost{callUs, std::stod(PQgetvalue(r, 0, 0))};
      PQclear(r);
      PQfinish(c);
    }
    return pgCosts_[place];
  }

  // The store's own cost of an own row, without HTTP, on a copy of the database.
  static void ownRowQuery(benchmark::State& state, std::size_t place) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("party-own-row-{}", ::getpid());
    std::filesystem::create_directories(dir);
    // The library may call this function several times while it settles on an iteration count, and
    // each place uses the same path, so an existing copy is overwritten. Copying and opening stay
    // outside the timed loop.
    std::filesystem::copy_file(cachedDatabase(), dir / "accounts.sqlite", std::filesystem::copy_options::overwrite_existing);
    {
      // The inner block closes the store before its folder is removed.
      const auto store = accounts::openStore("", dir, 1);
      const std::int64_t id = store->account(placedInSqlite(kPlaces[place])).value().id;
      for (auto _ : state) benchmark::DoNotOptimize(store->ownEntry(id));
    }
    std::filesystem::remove_all(dir);
  }

  ~Lab() {
    // The servers go first because their databases lie under dir_. The removal takes an error code
    // so that a failure can't throw out of the destructor.
    reader_.reset();
    uncachedServer_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / fmt::format("party-accounts-bench-{}", ::getpid());
  static std::string placedInSqlite(const Place& place) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(cachedDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, rankedAt(place).c_str(), -1, &query, nullptr);
    check(sqlite3_step(query) == SQLITE_ROW, "the benchmark's database has an account at each place");
    // Copied into a string here because SQLite's pointer is no longer valid once the statement is
    // finalized.
    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return name;
  }

  static std::string placedInPostgres(const char* url, const Place& place) {
    PGconn* c = PQconnectdb(url);
    PGresult* r = PQexec(c, rankedAt(place).c_str());
    check(PQntuples(r) == 1, "the benchmark's database has an account at each place");
    std::string name = PQgetvalue(r, 0, 0);
    PQclear(r);
    // The database outlives the run, and with it the device key of the last run's sign-in.
    const char* params[] = {name.c_str()};
    PQclear(PQexecParams(c, "DELETE FROM users WHERE name_key = lower($1)", 1, nullptr, params, nullptr, nullptr, 0));
    PQfinish(c);
    return name;
  }

  static void seedPostgres(const char* url) {
    PGconn* c = PQconnectdb(url);
    // The highest-numbered account stands for the whole fill. PQexec runs the insert and the
    // ANALYZE as one transaction, so that row can't be there without the others.
    PGresult* seeded = PQexec(c, "SELECT 1 FROM accounts WHERE custom_key = 'player1000000'");
    if (PQntuples(seeded) == 0)
      PQclear(PQexec(c,
                     "INSERT INTO accounts (custom_key, custom_id, display_name, display_key, victories, reached) "
                     "SELECT 'player' || i, 'Player' || i, 'Player' || i, 'player' || i, "
                     "floor(power(1 - random(), -0.7)), i FROM generate_series(1, 1000000) i "
                     "ON CONFLICT DO NOTHING; ANALYZE accounts"));
    PQclear(seeded);
    // Done on each call, even when the accounts were already there: the counts are emptied, and
    // opening the store below builds them again from the table as it now is.
    PQclear(PQexec(c, kDropRankCounts));
    PQfinish(c);
    accounts::openStore(url, {}, 1);
  }

  int runs_ = 0;
  std::unique_ptr<accounts::AccountsServer> reader_;
  std::string ticket_;
  // An empty optional means not measured yet. A failed load is remembered as well, as zeros, and
  // isn't tried again.
  std::optional<Load> reads_, pgReads_, uncached_, pgUncached_;
  std::array<std::optional<Load>, kPlaces.size()> ownRows_, pgOwnRows_;
  std::array<std::optional<PgOwnRowCost>, kPlaces.size()> pgCosts_;
  std::unique_ptr<accounts::AccountsServer> uncachedServer_;
  std::string uncachedTicket_;
  std::string topBody_;
};

// One iteration only: fn does its own timing and reports through setFigure(), so the library must
// not repeat it to reach a minimum time. The captured shared_ptr keeps the Lab alive after
// registration has returned.
template <class Fn>
void figure(const char* name, std::shared_ptr<Lab> lab, Fn fn) {
  benchmark::RegisterBenchmark(name, [lab, fn](benchmark::State& state) {
    for (auto _ : state) fn(state, *lab);
  })->Iterations(1);
}

// The initializer exists for its effect: it registers the benchmarks during static initialization.
// Nothing is measured here, as the Lab does no work until a figure calls it.
const bool registered = [] {
  auto lab = std::make_shared<Lab>();
  figure("accounts.top10_rps", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.sqliteReads().rps, "req/s", "8 keep-alive connections, 1,000,000 accounts in SQLite");
  });
  figure("accounts.top10_p99_ms", lab,
         [](benchmark::State& s, Lab& l) { bench::setFigure(s, l.sqliteReads().p99Ms, "ms", "at most 5"); });
  for (std::size_t place = 0; place < kPlaces.size(); ++place) {
    const std::string at = std::string(".") + kPlaces[place].name;
    figure(("accounts.own_row_p99_ms" + at).c_str(), lab, [place](benchmark::State& s, Lab& l) {
      bench::setFigure(s, l.sqliteOwnRows(place).p99Ms, "ms", "at most 5");
    });
    figure(("accounts.own_row_rps" + at).c_str(), lab, [place](benchmark::State& s, Lab& l) {
      bench::setFigure(s, l.sqliteOwnRows(place).rps, "req/s", "8 keep-alive connections, 1,000,000 accounts");
    });
    // Registered directly and not through figure(), because here the library's own iterations and
    // clock give the time per call.
    benchmark::RegisterBenchmark(("accounts.own_row_query." + std::string(kPlaces[place].name) + "_us").c_str(),
                                 &Lab::ownRowQuery, place)
        ->Unit(benchmark::kMicrosecond);
    figure(("accounts.pg_own_row_p99_ms" + at).c_str(), lab, [place](benchmark::State& s, Lab& l) {
      const auto load = l.postgresOwnRows(place);
      if (!load) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
      bench::setFigure(s, load->p99Ms, "ms", "at most 5");
    });
    // This figure and the next share one remembered cost per place, so whichever runs first does
    // the work for both.
    figure(("accounts.pg_own_row_sql_us" + at).c_str(), lab, [place](benchmark::State& s, Lab& l) {
      const auto cost = l.postgresOwnRowCost(place);
      if (!cost) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
      bench::setFigure(s, cost->sqlUs, "us", "at most 30; the statement inside PostgreSQL, 1,000,000 accounts");
    });
    figure(("accounts.pg_own_row_call_us" + at).c_str(), lab, [place](benchmark::State& s, Lab& l) {
      const auto cost = l.postgresOwnRowCost(place);
      if (!cost) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
      bench::setFigure(s, cost->callUs, "us", "the store's call, prepared, with its loopback round trip");
    });
  }
  figure("accounts.top10_vs_bare", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.versusBare(true), "ratio", "at least 0.7; against our own HTTP front with a trivial handler");
  });
  figure("accounts.top10_uncached_vs_bare", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.versusBare(false), "ratio", "page cache off, against the same trivial handler");
  });
  figure("accounts.top10_uncached_rps", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.uncachedReads("").rps, "req/s", "page cache off: every read from SQLite");
  });
  figure("accounts.top10_uncached_p99_ms", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.uncachedReads("").p99Ms, "ms", "at most 5; page cache off: every read from SQLite");
  });
  // Unlike the top-ten loads this isn't remembered, so it starts a server of its own each time it
  // is run.
  figure("accounts.read_p99_ms_under_slow_clients", lab, [](benchmark::State& s, Lab& l) {
    bench::setFigure(s, l.p99UnderSlowClients(), "ms", "16 slow and 16 kept-alive clients beside the reads");
  });
  figure("accounts.win_p99_ms", lab,
         [](benchmark::State& s, Lab& l) { bench::setFigure(s, l.winP99Ms(), "ms", "one accepted win, committed"); });
  figure("accounts.pg_top10_rps", lab, [](benchmark::State& s, Lab& l) {
    const auto load = l.postgresReads();
    if (!load) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
    bench::setFigure(s, load->rps, "req/s", "the same load on PostgreSQL");
  });
  figure("accounts.pg_top10_p99_ms", lab, [](benchmark::State& s, Lab& l) {
    const auto load = l.postgresReads();
    if (!load) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
    bench::setFigure(s, load->p99Ms, "ms", "at most 5");
  });
  figure("accounts.pg_top10_uncached_p99_ms", lab, [](benchmark::State& s, Lab& l) {
    const char* url = std::getenv("PARTY_BENCH_PG");
    if (!url) return s.SkipWithError("set PARTY_BENCH_PG to a PostgreSQL URL to measure it");
    // Shares nothing with pg_top10_p99_ms above: it starts a second server with the page cache
    // off, and its result is kept apart in pgUncached_.
    bench::setFigure(s, l.uncachedReads(url).p99Ms, "ms", "page cache off: every read from PostgreSQL");
  });
  return true;
}();

}  // namespace
}  // namespace party
