#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/net/NetClient.h"

namespace party {

// seat.json in the data folder, readable only by its owner: the seat this game holds in a match
// under way, so that a game restarted after a crash finds its way back to it.
class KeptSeatStore {
 public:
  explicit KeptSeatStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The seat saved within the last maxAgeSeconds (by unixNow), if any; savedAt gets when.
  std::optional<KeptSeat> load(std::int64_t unixNow, std::int64_t maxAgeSeconds, std::int64_t* savedAt = nullptr) const;
  // Replaces the file atomically; false when it could not be written.
  bool save(const KeptSeat& seat, std::int64_t unixNow) const;
  void clear() const;

 private:
  std::filesystem::path file_;
};

}  // namespace party
