#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace party {

// signin.json in the data folder, readable only by its owner: the user name to sign in with and
// the device key each name was registered to.
class SignInStore {
 public:
  explicit SignInStore(std::filesystem::path file) : file_(std::move(file)) {}

  std::optional<std::string> userName() const;
  std::optional<std::string> deviceKey(const std::string& user) const;
  // Both written at once, replacing the file atomically.
  void save(const std::string& user, const std::optional<std::string>& deviceKey) const;

 private:
  std::filesystem::path file_;
};

}  // namespace party
