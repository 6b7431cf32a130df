#include "platform/signin/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace party {

namespace {
constexpr std::size_t kMin = 3;
constexpr std::size_t kMax = 25;

bool allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

std::string makeUserName(std::string_view raw) {
  std::string name;
  for (char c : raw)
    if (allowed(c)) name.push_back(c);
  // Short names are padded, not refused: "a!b" becomes "ab", then "playerab", and empty text gives
  // "player".
  if (name.size() < kMin) name = "player" + name;
  if (name.size() > kMax) name.resize(kMax);
  return name;
}

std::string systemUserName() {
  // The reentrant form: games on several threads of one process (the server's hosts) ask at once.
  passwd entry{};
  passwd* pw = nullptr;
  std::array<char, 4096> buffer{};
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &pw) == 0 && pw && pw->pw_name)
    return makeUserName(pw->pw_name);
  const char* env = std::getenv("USER");
  return makeUserName(env ? env : "");
}

}  // namespace party
