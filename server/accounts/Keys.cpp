#include "server/accounts/Keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/tickets/Crypto.h"

namespace party::accounts {

namespace {
constexpr std::size_t kKeyBytes = 32;

// O_EXCL: two servers starting at once must not both write the file.
bool createKeysFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot create the keys file " + file.string());
  }
  const std::string text = nlohmann::json{{"identity_key", tickets::toBase64Url(tickets::randomBytes(kKeyBytes))},
                                          {"match_key", tickets::toBase64Url(tickets::randomBytes(kKeyBytes))}}
                               .dump(2) +
                           "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write the keys file " + file.string());
  return true;
}

std::string keyOf(const nlohmann::json& doc, const char* name, const std::filesystem::path& file) {
  const auto it = doc.find(name);
  const auto key = it != doc.end() && it->is_string() ? tickets::fromBase64Url(it->get<std::string>()) : std::nullopt;
  if (!key || key->size() < 16) throw std::runtime_error(file.string() + ": " + name + " is missing or too short");
  return *key;
}
}  // namespace

Keys loadOrCreateKeys(const std::filesystem::path& file) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  createKeysFile(file);
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) throw std::runtime_error("cannot read the keys file " + file.string());
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw std::runtime_error(file.string() + " is open to other users: chmod 600 it");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  return {keyOf(doc, "identity_key", file), keyOf(doc, "match_key", file)};
}

}  // namespace party::accounts
