#pragma once

namespace party {

// The cores this process may run on (its affinity, so a process pinned with taskset counts its
// own), at least one.
int usableCores();

}  // namespace party
