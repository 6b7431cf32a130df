#pragma once
#include <optional>
#include <string>

namespace party::test {

// A throwaway PostgreSQL server for this test process: initdb into a temporary folder, listening
// only on a Unix socket there, stopped when the process ends. Absent when the binaries are not
// installed (or PARTY_PG_BIN names no such folder).
class TestPostgres {
 public:
  static TestPostgres* get();
  // A connection URL whose tables land in a new, empty schema.
  std::string freshDatabase();
  ~TestPostgres();

 private:
  TestPostgres(std::string bin, std::string dir);
  // Stops and removes the servers of test processes that were killed before they could.
  static void sweepOrphans(const std::string& bin);
  bool started() const { return started_; }
  int run(const std::string& command) const;

  std::string bin_, dir_, runAs_;
  bool started_ = false;
  int schemas_ = 0;
};

}  // namespace party::test
