#pragma once
// Child processes for the shared-directory tests: a private redis-server on a free port in a
// temporary folder, and `party rooms` processes sharing it. Each is stopped when it goes out of
// scope, whatever the test's outcome.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/AppFixture.h"

namespace party::test {

// A free TCP port on loopback (free when asked: good enough for a test).
std::uint16_t freeTcpPort();

class Child {
 public:
  Child() = default;
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Starts argv[0] (a path) with its stdout on a pipe; false when it could not be started.
  bool start(const std::vector<std::string>& argv);
  // The next line the child prints, or empty after timeoutMs or at its end.
  std::string readLine(int timeoutMs);
  void kill(int signal);  // and waits for it
  void signal(int number);  // and goes on
  // The exit code once it exits within timeoutMs; nothing when it runs on or a signal ended it.
  std::optional<int> exitCode(int timeoutMs);
  void stop();
  bool alive();  // not exited (and reaped when it has)
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
  std::optional<int> exitCode_;  // once reaped
};

class PrivateRedis {
 public:
  static bool installed();  // redis-server is on the path
  PrivateRedis();           // picks the port; start() runs it
  bool start();             // and waits until it answers, on another port if its own was taken
  void stop() { process_.stop(); }
  std::uint16_t port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // The keys matching a pattern, to look at what the directory keeps.
  std::vector<std::string> keys(const std::string& pattern) const;
  // One field of a hash; empty when there is none.
  std::string field(const std::string& key, const std::string& name) const;
  bool member(const std::string& set, const std::string& name) const;
  // The highest score in a sorted set; 0 when it is empty or missing.
  std::uint64_t lastScore(const std::string& key) const;
  // The server's own clock (TIME), in milliseconds; 0 when it does not answer.
  std::uint64_t nowMs() const;

 private:
  bool launch();
  long answeringPid() const;

  TempDir dir_;
  std::uint16_t port_;
  bool started_ = false;
  Child process_;
};

// `party rooms` on loopback with a free master port, sharing a directory.
class RoomsProcess {
 public:
  bool start(const std::string& directory, const std::vector<std::string>& extra = {});
  const std::string& address() const { return address_; }
  void kill(int signal) { process_.kill(signal); }
  Child& process() { return process_; }

 private:
  Child process_;
  std::string address_;  // the master's HOST:PORT
};

}  // namespace party::test
