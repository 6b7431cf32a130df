/*
 * Reads the connection settings from JSON and writes them back; a missing file gives the defaults
 * and an attempt to store them, while one that is no JSON object is a failure and stays untouched.
 */
#include "platform/net/NetSettings.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace party {

Result<NetSettings> NetSettings::load(const std::filesystem::path& dataDir) {
  NetSettings s;
  const auto file = fileIn(dataDir);
  std::ifstream in(file);
  if (!in) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    s.save(dataDir);
    return s;
  }
  // Without exceptions, broken text becomes a discarded value, which the object test below catches
  // too.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return Failure{file.string() + " is not a JSON object"};
  if (auto it = j.find("server"); it != j.end() && it->is_string()) s.server = it->get<std::string>();
  if (auto it = j.find("sendRate"); it != j.end() && it->is_number_integer())
    s.sendRate = std::clamp(it->get<int>(), 1, 60);
  return s;
}

void NetSettings::save(const std::filesystem::path& dataDir) const {
  std::ofstream(fileIn(dataDir)) << nlohmann::json{{"server", server}, {"sendRate", sendRate}}.dump(2) << "\n";
}

}  // namespace party
