/*
 * Starts child processes with a chosen environment, cores and descriptors, reads their CPU time
 * from /proc, and keeps a virtual X server for as long as an object lives. The caller of launch
 * owns the pid and must reap it, as VirtualDisplay does.
 */
#include "bench/Processes.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace party::bench {

pid_t launch(std::vector<std::string> args, const Launch& how) {
  const pid_t pid = fork();
  // The parent leaves here, with -1 if the fork failed; what follows runs in the child.
  if (pid != 0) return pid;
  for (const std::string& e : how.env) putenv(const_cast<char*>(e.c_str()));
  if (!how.cores.empty()) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : how.cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(how.errorsTo >= 0 ? how.errorsTo : null, 2);
  // Clears close-on-exec, so the descriptor survives execvp.
  if (how.keep >= 0) fcntl(how.keep, F_SETFD, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

std::string gameBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "party").string();
}

double processCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // Skips to user and system time, given in clock ticks: at 100 a second, 250 and 50 make 3 s.
  for (int i = 0; i < 13 && stat >> field; ++i) {
  }
  double user = 0, system = 0;
  stat >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

VirtualDisplay::VirtualDisplay() {
  int display[2];
  if (pipe(display) != 0) return;
  Launch how;
  how.keep = display[1];
  server_ = launch({"Xvfb", "-displayfd", std::to_string(display[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                   how);
  // With the parent's write end open, the read below would never see end of file if the server
  // died silently.
  close(display[1]);
  char number[16] = {};
  const ssize_t got = read(display[0], number, sizeof number - 1);
  close(display[0]);
  if (got > 0) name_.assign(number, std::strcspn(number, "\n"));
}

VirtualDisplay::~VirtualDisplay() {
  // kill treats 0 and -1 as groups of processes, so a failed launch must stop here.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

std::vector<std::string> VirtualDisplay::environment() const {
  return {"DISPLAY=:" + name_, "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"};
}

}  // namespace party::bench
