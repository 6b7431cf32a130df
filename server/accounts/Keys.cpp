/*
 * Loads the two signing keys from a JSON file, first writing that file with fresh random keys when
 * there is none. New keys are not handed back directly but read from disk again, so a file just
 * made and one from an earlier run pass through the same checks. The permission check comes
 * between creating and reading, and each failure names the file.
 */
#include "server/accounts/Keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/tickets/Crypto.h"

namespace party::accounts {

namespace {
constexpr std::size_t kKeyBytes = 32;

// O_EXCL: two servers starting at once must not both write the file. A file already there is fine.
Status createKeysFile(const std::filesystem::path& file) {
  // Mode 0600 leaves no group or other bits, which loadOrCreateKeys insists on right after; the
  // umask can only take bits away.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return Done{};
    return Failure{"cannot create the keys file " + file.string()};
  }
  const std::string text = nlohmann::json{{"identity_key", tickets::toBase64Url(tickets::randomBytes(kKeyBytes))},
                                          {"match_key", tickets::toBase64Url(tickets::randomBytes(kKeyBytes))}}
                               .dump(2) +
                           "\n";
  // A short write counts as a failure, since half a JSON text would be useless to the reader.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) return Failure{"cannot write the keys file " + file.string()};
  return Done{};
}

Result<std::string> keyOf(const nlohmann::json& doc, const char* name, const std::filesystem::path& file) {
  const auto it = doc.find(name);
  // A missing entry, one that is not a string and one that does not decode all end as nullopt, so
  // one message covers them.
  const auto key = it != doc.end() && it->is_string() ? tickets::fromBase64Url(it->get<std::string>()) : std::nullopt;
  // The 16 counts decoded bytes, not base64url characters.
  if (!key || key->size() < 16) return Failure{file.string() + ": " + name + " is missing or too short"};
  return *key;
}
}  // namespace

Result<Keys> loadOrCreateKeys(const std::filesystem::path& file) {
  std::error_code ec;
  // The error code is not looked at: without the folder, the open that follows fails and reports
  // it. A bare file name has no parent to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (Status created = createKeysFile(file); !created) return Failure{created.error()};
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return Failure{"cannot read the keys file " + file.string()};
  // Mode 0640 leaves 040 under this mask and is refused; 0600 leaves 0.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return Failure{file.string() + " is open to other users: chmod 600 it"};
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails the
  // next test.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) return Failure{file.string() + " is not a JSON object"};
  Result<std::string> identity = keyOf(doc, "identity_key", file);
  if (!identity) return Failure{identity.error()};
  Result<std::string> match = keyOf(doc, "match_key", file);
  if (!match) return Failure{match.error()};
  return Keys{identity.value(), match.value()};
}

}  // namespace party::accounts
