/*
 * Keeps the user name and the device keys in one JSON file. Nothing is cached: each call parses
 * the file again, and one that is absent or malformed counts as an empty object. A save edits the
 * parsed document, so other entries survive, then writes a temporary file and renames it over the
 * old one.
 */
#include "platform/signin/SignInStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace party {

namespace {
nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nlohmann::json::object();
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad text gives a discarded value, which is not an object.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  return doc.is_object() ? doc : nlohmann::json::object();
}

// Keys by name regardless of case, as the server matches names.
std::string keyOf(const std::string& user) {
  std::string key = user;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

std::optional<std::string> SignInStore::userName() const {
  const auto doc = readJson(file_);
  const auto it = doc.find("user");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> SignInStore::deviceKey(const std::string& user) const {
  const auto doc = readJson(file_);
  const auto keys = doc.find("device_keys");
  if (keys == doc.end() || !keys->is_object()) return std::nullopt;
  const auto it = keys->find(keyOf(user));
  if (it == keys->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void SignInStore::save(const std::string& user, const std::optional<std::string>& deviceKey) const {
  auto doc = readJson(file_);
  doc["user"] = user;
  // Without a new key, the one stored for this name stays.
  if (deviceKey) doc["device_keys"][keyOf(user)] = *deviceKey;
  const std::string text = doc.dump(2) + "\n";
  std::filesystem::create_directories(file_.parent_path());
  const std::filesystem::path temp = file_.string() + ".new";
  // The mode counts only when open creates the file, so fchmod repeats it for a leftover one.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  // A short write or failed sync skips the rename, leaving the old file in place.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (written) std::filesystem::rename(temp, file_);
}

}  // namespace party
