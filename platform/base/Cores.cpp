/*
 * Counts the CPUs in the process's affinity mask, or reports one when the mask cannot be read.
 */
#include "platform/base/Cores.h"

#include <sched.h>

namespace party {

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace party
