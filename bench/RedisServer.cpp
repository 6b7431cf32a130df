/*
 * Runs a redis-server child for the lifetime of one object. start() makes a folder, picks a port,
 * forks and polls until a connection succeeds; the destructor ends the child and deletes the
 * folder, also after a start that failed halfway.
 */
#include "bench/RedisServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <hiredis/hiredis.h>

namespace party::bench {

namespace {
std::uint16_t freePort() {
  // Port 0 lets the kernel choose an unused port, which getsockname reads back; 0 is returned if
  // either call fails.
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

bool answers(std::uint16_t port) {
  redisContext* c = redisConnect("127.0.0.1", port);
  const bool up = c && !c->err;
  if (c) redisFree(c);
  return up;
}
}  // namespace

std::string RedisServer::start() {
  if (std::system("command -v redis-server >/dev/null 2>&1") != 0) return "redis-server is not installed";
  std::string pattern = (std::filesystem::temp_directory_path() / "party-redis-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "no temporary folder";
  dir_ = pattern;
  port_ = freePort();
  const std::vector<std::string> args{"redis-server", "--port",    std::to_string(port_), "--bind", "127.0.0.1",
                                      "--save",       "",          "--appendonly",        "no",     "--dir",
                                      dir_,           "--logfile", dir_ + "/redis.log"};
  // The pointers lead into args, so args must stay alive and unchanged until execvp.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    execvp(argv[0], argv.data());
    // Reached only if execvp fails; _exit skips the exit handlers and buffered output inherited
    // from the parent.
    _exit(127);
  }
  // 200 tries 25 ms apart give it about five seconds.
  for (int i = 0; i < 200; ++i) {
    if (answers(port_)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return "redis-server did not answer";
}

RedisServer::~RedisServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits for the child to end, so it no longer writes to the folder removed below.
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

}  // namespace party::bench
