#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace party::test {

// A program run in a child process, its standard output and error read together as they come.
// Killed and reaped when the test lets go of it.
class ChildProcess {
 public:
  // argv[0] is the program's path; env holds "NAME=VALUE" entries put over this process's own
  // environment, and "NAME" alone for one to leave out.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The first line from here on that holds part; empty when none comes in time or the output ends.
  std::string waitFor(const std::string& part, std::chrono::seconds patience);
  // Reads to the end of the output and reaps the child: its exit code, or none when a signal ended
  // it or it was still running after patience (it is then killed).
  std::optional<int> finish(std::chrono::seconds patience);
  void kill(int signal);
  // Everything read so far.
  const std::string& output() const { return output_; }

 private:
  bool readSome(std::chrono::steady_clock::time_point until);

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
  std::size_t unread_ = 0;  // where in output_ waitFor goes on from
  bool reaped_ = false;
};

}  // namespace party::test
