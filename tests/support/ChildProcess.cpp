/*
 * Starts a program with its output joined into one pipe and lets a test wait for lines, read to
 * the end and collect the exit code. Reading goes through readSome, which appends to output_,
 * while waitFor moves unread_ past the lines it has examined. Once reaped_ is set the pid is no
 * longer used, because the system may give it to another process.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <thread>

extern char** environ;

namespace party::test {

namespace {

// This process's environment with the given entries put over it (or taken out), built before fork: a child of a
// process with threads may only call what is safe after fork.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Both "NAME=VALUE" and a bare "NAME" match here and hide the inherited entry. Only the first
    // form is added back below.
    for (const std::string& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& x : extra)
    if (x.find('=') != std::string::npos) env.push_back(x);
  return env;
}

// The pointers refer into the given strings, which must stay alive and unchanged until execve. The
// null at the end is what execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = environmentWith(env);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(environment);
  int out[2];
  // Close-on-exec, so that a later child does not hold this one's output open past its end.
  if (args.empty() || pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // The copies made by dup2 do not inherit close-on-exec, so they survive execve while the
    // pipe's own descriptors close.
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    execve(argp[0], argp.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
    // from the parent, and finish reports 127.
    _exit(127);
  }
  // While the parent held a write end, reading would never meet the end of the output.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  fd_ = out[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool ChildProcess::readSome(std::chrono::steady_clock::time_point until) {
  // Rounding up turns 0.4 ms left into 1, so the wait does not end early.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
  pollfd p{fd_, POLLIN, 0};
  if (fd_ < 0 || left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
  std::array<char, 4096> buf{};
  const ssize_t n = read(fd_, buf.data(), buf.size());
  if (n <= 0) return false;
  output_.append(buf.data(), static_cast<std::size_t>(n));
  return true;
}

std::string ChildProcess::waitFor(const std::string& part, std::chrono::seconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Only whole lines are examined, and a line passed over is not looked at again by a later
    // call.
    for (std::size_t eol; (eol = output_.find('\n', unread_)) != std::string::npos;) {
      std::string line = output_.substr(unread_, eol - unread_);
      unread_ = eol + 1;
      if (line.find(part) != std::string::npos) return line;
    }
    if (!readSome(until)) return {};
  }
}

std::optional<int> ChildProcess::finish(std::chrono::seconds patience) {
  if (pid_ <= 0 || reaped_) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + patience;
  // Draining the pipe first keeps a child with much output from blocking on a full pipe and never
  // exiting.
  while (readSome(until)) {
  }
  // The output ends a moment before the child can be reaped.
  int status = 0;
  pid_t got = 0;
  while ((got = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (got == 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return std::nullopt;
  }
  reaped_ = true;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

void ChildProcess::kill(int signal) {
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

}  // namespace party::test
