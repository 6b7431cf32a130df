#pragma once
#include <filesystem>
#include <string>

#include "platform/base/Result.h"

namespace party {

// The stored connection settings: "connection.json" in the data folder, written with the defaults
// when missing so that it can be edited.
struct NetSettings {
  std::string server = "127.0.0.1:7350";  // the master endpoint
  int sendRate = 20;                      // state-stream ticks per second, 1 to 60

  static std::filesystem::path fileIn(const std::filesystem::path& dataDir) { return dataDir / "connection.json"; }
  // The file's values, the defaults where one is missing; fails when the file is not JSON.
  static Result<NetSettings> load(const std::filesystem::path& dataDir);
  void save(const std::filesystem::path& dataDir) const;
};

}  // namespace party
