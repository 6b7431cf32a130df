/*
 * Runs real programs for tests that need several processes. Child forks a program and reads its
 * stdout through a pipe; PrivateRedis and RoomsProcess each own one and add the wait until their
 * server can be used. A child is reaped in kill() or in alive(), and both then reset pid_, so a
 * later signal cannot reach a process that was given the same pid. Each Redis query opens and
 * frees its own connection, so queries keep working after a restart on the same port.
 */
#include "tests/server/rooms/Processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <hiredis/hiredis.h>

namespace party::test {

// Binds to port 0, which makes the kernel pick a free port, reads the pick back and closes the
// socket. Another process can take the port from then on, which is why PrivateRedis checks who
// answers. Gives 0 when the bind or the lookup fails.
std::uint16_t freeTcpPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  std::uint16_t port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

bool Child::start(const std::vector<std::string>& argv) {
  std::vector<char*> args;  // made before the fork: the child may only exec
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which exit would run and flush a second time. start() has returned true by then,
    // so the failure shows up as exit code 127.
    _exit(127);
  }
  // While the parent held this write end open, read would never report the end of the child's
  // output.
  close(pipeFds[1]);
  out_ = pipeFds[0];
  return pid_ > 0;
}

// A read may bring more than one line, so the rest waits in buffered_: after "a\nb" arrives, "a"
// is returned and "b" stays for the next call. A blank line from the child looks the same as a
// timeout.
std::string Child::readLine(int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (const auto eol = buffered_.find('\n'); eol != std::string::npos) {
      std::string line = buffered_.substr(0, eol);
      buffered_.erase(0, eol + 1);
      return line;
    }
    // Worked out again on each pass, so output that trickles in without a newline cannot push the
    // deadline back.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{out_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char chunk[256];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return {};
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

void Child::kill(int signal) {
  // With pid_ at -1, ::kill would signal every process this user is allowed to signal.
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  // Blocks until the child has ended, so a signal the child survives would hang here; signal() is
  // for those. The status is dropped, so exitCode_ is not set on this path.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  buffered_.clear();
}

void Child::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

std::optional<int> Child::exitCode(int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (alive()) {
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exitCode_;
}

// waitpid with WNOHANG gives 0 while the child runs; otherwise the child is reaped here and its
// exit code kept. Closing the pipe drops output not yet read from it, so read the lines you need
// before asking.
bool Child::alive() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  exitCode_ = WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  return false;
}

void Child::stop() {
  kill(SIGTERM);
}

bool PrivateRedis::installed() {
  return std::system("command -v redis-server >/dev/null 2>&1") == 0;
}

PrivateRedis::PrivateRedis() : port_(freeTcpPort()) {}

// The pid of the Redis answering on the port: another test's, when two picked the same free port.
long PrivateRedis::answeringPid() const {
  // Stays 0 when nothing answers, which can never equal the pid of a started child.
  long pid = 0;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "INFO server"))) {
      if (r->type == REDIS_REPLY_STRING)
        if (const char* at = std::strstr(r->str, "process_id:")) pid = std::strtol(at + 11, nullptr, 10);
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return pid;
}

bool PrivateRedis::launch() {
  // Through the shell so that redis-server is looked up on the path; exec keeps the pid.
  const std::string cmd = "exec redis-server --port " + std::to_string(port_) +
                          " --bind 127.0.0.1 --save '' --appendonly no --dir '" + dir_.path().string() +
                          "' --logfile '" + (dir_.path() / "redis.log").string() + "'";
  if (!process_.start({"/bin/sh", "-c", cmd})) return false;
  // Waits about five seconds, 200 rounds of 25 ms plus the queries. An answer counts only if it
  // comes from the process just started; a server that quits because its port is taken ends the
  // loop early.
  for (int i = 0; i < 200 && process_.alive(); ++i) {
    if (answeringPid() == process_.pid()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  process_.stop();
  return false;
}

bool PrivateRedis::start() {
  if (launch()) return started_ = true;
  if (started_) return false;  // a restart keeps its port: the directories reconnect to it
  // Together with the port picked in the constructor, a first start tries up to six ports.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeTcpPort();
    if (launch()) return started_ = true;
  }
  return false;
}

std::vector<std::string> PrivateRedis::keys(const std::string& pattern) const {
  std::vector<std::string> out;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (!c || c->err) {
    if (c) redisFree(c);
    return out;
  }
  if (auto* r = static_cast<redisReply*>(redisCommand(c, "KEYS %s", pattern.c_str()))) {
    // The type is checked before the elements are read, so an error reply yields an empty list.
    for (std::size_t i = 0; r->type == REDIS_REPLY_ARRAY && i < r->elements; ++i)
      out.emplace_back(r->element[i]->str, r->element[i]->len);
    freeReplyObject(r);
  }
  redisFree(c);
  return out;
}

std::string PrivateRedis::field(const std::string& key, const std::string& name) const {
  std::string out;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "HGET %s %s", key.c_str(), name.c_str()))) {
      if (r->type == REDIS_REPLY_STRING) out.assign(r->str, r->len);
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return out;
}

// False also covers a server that does not answer, so it does not prove by itself that the name is
// missing from the set.
bool PrivateRedis::member(const std::string& set, const std::string& name) const {
  bool found = false;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "SISMEMBER %s %s", set.c_str(), name.c_str()))) {
      found = r->type == REDIS_REPLY_INTEGER && r->integer == 1;
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return found;
}

std::uint64_t PrivateRedis::lastScore(const std::string& key) const {
  std::uint64_t score = 0;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "ZRANGE %s -1 -1 WITHSCORES", key.c_str()))) {
      // Index -1 is the last member in ascending order, so the one with the highest score. The
      // reply holds the member and then its score, hence two elements.
      if (r->type == REDIS_REPLY_ARRAY && r->elements == 2) score = std::stoull(r->element[1]->str);
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return score;
}

std::uint64_t PrivateRedis::nowMs() const {
  std::uint64_t ms = 0;
  redisContext* c = redisConnect("127.0.0.1", port_);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "TIME"))) {
      // TIME replies with seconds and microseconds as two strings: 1700000000 and 123456 give
      // 1700000000123.
      if (r->type == REDIS_REPLY_ARRAY && r->elements == 2)
        ms = std::stoull(r->element[0]->str) * 1000 + std::stoull(r->element[1]->str) / 1000;
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return ms;
}

// Port 0 leaves the choice to the new process, so its address is known only from the first line it
// prints. False after a timeout or an unexpected line can leave the process running until this
// object stops it.
bool RoomsProcess::start(const std::string& directory, const std::vector<std::string>& extra) {
  std::vector<std::string> argv{PARTY_BIN, "rooms", "--port", "0", "--shards", "2", "--directory", directory};
  argv.insert(argv.end(), extra.begin(), extra.end());
  if (!process_.start(argv)) return false;
  // "rooms: master on 127.0.0.1:PORT, ..."
  const std::string line = process_.readLine(20000);
  const auto at = line.find("master on ");
  if (at == std::string::npos) return false;
  // Ten is the length of "master on ", so the address runs from there to the comma. Without a
  // comma, substr takes the rest of the line.
  const auto from = at + 10, to = line.find(',', from);
  address_ = line.substr(from, to - from);
  return true;
}

}  // namespace party::test
