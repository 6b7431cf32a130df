/*
 * Runs one PostgreSQL cluster for the test process and hands out a schema per request. The first
 * call to get looks for the binaries, clears what dead processes left, makes a temporary folder
 * and has the constructor initialise and start the cluster there; if a step fails, get returns
 * null from then on. The owner file ties a folder to its process, which is how a later run
 * recognises an orphan.
 */
#include "tests/server/accounts/TestPostgres.h"

#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <libpq-fe.h>

namespace party::test {

namespace {
constexpr const char* kPrefix = "party-pg-";

std::string runAs() {
  return ::geteuid() == 0 ? "runuser -u postgres -- " : "";
}

std::string binFolder() {
  const char* env = std::getenv("PARTY_PG_BIN");
  return env ? env : "/usr/lib/postgresql/15/bin";
}
}  // namespace

TestPostgres* TestPostgres::get() {
  static std::unique_ptr<TestPostgres> instance = [] {
    const std::string bin = binFolder();
    if (!std::filesystem::exists(bin + "/initdb") || !std::filesystem::exists(bin + "/pg_ctl"))
      return std::unique_ptr<TestPostgres>();
    sweepOrphans(bin);
    std::string dir = (std::filesystem::temp_directory_path() / (std::string(kPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(dir.data())) return std::unique_ptr<TestPostgres>();
    auto pg = std::unique_ptr<TestPostgres>(new TestPostgres(bin, dir));
    // A cluster that did not start is destroyed on return, which removes its folder too.
    return pg->started() ? std::move(pg) : std::unique_ptr<TestPostgres>();
  }();
  return instance.get();
}

void TestPostgres::sweepOrphans(const std::string& bin) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
    if (!entry.path().filename().string().starts_with(kPrefix)) continue;
    int owner = 0;
    std::ifstream(entry.path() / "owner") >> owner;
    // Signal 0 delivers nothing and just tests whether the process exists. A folder with no
    // readable owner, or whose process may still live, is left alone.
    if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string data = (entry.path() / "data").string();
    // The server has to stop before its folder goes. The result is ignored, as there may be no
    // server running.
    std::system((runAs() + bin + "/pg_ctl -D " + data + " -m immediate stop >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// PostgreSQL refuses to run as root: then the cluster belongs to the postgres user.
TestPostgres::TestPostgres(std::string bin, std::string dir) : bin_(std::move(bin)), dir_(std::move(dir)) {
  // Written before anything starts, so that a process killed halfway still leaves a folder the
  // sweep can judge.
  std::ofstream(dir_ + "/owner") << ::getpid() << "\n";
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("postgres");
    if (!pw || ::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    runAs_ = runAs();
  }
  // -w waits until the server takes connections, and -k puts its socket in dir_, where
  // freshDatabase looks for it.
  started_ = run(bin_ + "/initdb -D " + dir_ + "/data -U party --auth=trust -N >/dev/null") == 0 &&
             run(bin_ + "/pg_ctl -D " + dir_ + "/data -o \"-k " + dir_ + " -c listen_addresses= -F\" -w -l " + dir_ +
                 "/log start >/dev/null") == 0;
}

TestPostgres::~TestPostgres() {
  if (started_) run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate stop >/dev/null");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

int TestPostgres::run(const std::string& command) const {
  return std::system((runAs_ + command).c_str());
}

std::string TestPostgres::freshDatabase() {
  const std::string base = "postgresql:///postgres?host=" + dir_ + "&user=party";
  const std::string schema = "t" + std::to_string(++schemas_);
  PGconn* c = PQconnectdb(base.c_str());
  PGresult* r = PQexec(c, ("CREATE SCHEMA " + schema).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error("cannot create a test schema");
  // %3D is an encoded '=', so each connection made with this URL starts with search_path=t1, t2
  // and so on.
  return base + "&options=-csearch_path%3D" + schema;
}

}  // namespace party::test
