#pragma once
// The seat tickets one game server has taken, each kept until it could no longer be honoured, so a
// signed ticket seats its player once however often it is sent.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

namespace party::rooms {

class SeenTickets {
 public:
  // True the first time an id is offered; lastMs is when its ticket stops being good anyway.
  bool first(const std::string& id, std::uint64_t lastMs, std::uint64_t nowMs);

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> ids_;
  std::multimap<std::uint64_t, std::string> byEnd_;
};

}  // namespace party::rooms
