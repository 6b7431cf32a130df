#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace party::bench {

struct Launch {
  std::vector<std::string> env;  // added to this process's
  int keep = -1;                 // a descriptor left open in it, at the same number
  int errorsTo = -1;             // its standard error; else, like its output, thrown away
  std::vector<int> cores;        // the only cores it may run on; empty: any
};
pid_t launch(std::vector<std::string> args, const Launch& how = {});

// The game's own binary beside this one.
std::string gameBinary();

// User and system time so far of every thread of a running process (a child, say).
double processCpuSeconds(pid_t pid);

// An X server of its own, 1280 x 720, drawn by the software renderer; gone with this object.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool started() const { return !name_.empty(); }
  // "DISPLAY=:N", plus what makes every client draw on the CPU even where a GPU is.
  std::vector<std::string> environment() const;

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace party::bench
