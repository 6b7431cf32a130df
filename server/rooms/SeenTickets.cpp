/*
 * Admits an id once while it is remembered, forgetting ended ones at the start of every call.
 */
#include "server/rooms/SeenTickets.h"

namespace party::rooms {

bool SeenTickets::first(const std::string& id, std::uint64_t lastMs, std::uint64_t nowMs) {
  std::lock_guard lock(mutex_);
  // An id ending at 5000 is still remembered at 5000 and dropped by a call at 5001.
  while (!byEnd_.empty() && byEnd_.begin()->first < nowMs) {
    ids_.erase(byEnd_.begin()->second);
    byEnd_.erase(byEnd_.begin());
  }
  if (!ids_.insert(id).second) return false;
  byEnd_.emplace(lastMs, id);
  return true;
}

}  // namespace party::rooms
