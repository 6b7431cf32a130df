#include "server/ops/ServiceLog.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

namespace party::ops {

namespace {
bool plain(std::string_view value) {
  if (value.empty()) return false;
  for (const char c : value)
    if (c <= ' ' || c == '"' || c == '=' || c == '\\' || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

// The servers' own lines name failures in words; those are warnings.
std::string_view levelOf(std::string_view text) {
  for (const char* word : {"dropped", "unreachable", "unavailable", "failure", "cannot", "error"})
    if (text.find(word) != std::string_view::npos) return "warn";
  return "info";
}

// "scheme://user:password@host" keeps its user and loses its password.
std::string withoutUrlPasswords(std::string_view value) {
  constexpr std::string_view kEndsUser = "/:@ \t\r\n";
  constexpr std::string_view kEndsSecret = "@ \t\r\n";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = value.find("://"); at != std::string_view::npos; at = value.find("://", from)) {
    const std::size_t user = std::min(value.find_first_of(kEndsUser, at + 3), value.size());
    const std::size_t secret = user < value.size() && value[user] == ':'
                                   ? std::min(value.find_first_of(kEndsSecret, user + 1), value.size())
                                   : value.size();
    const bool hasSecret = secret < value.size() && value[secret] == '@';
    const std::size_t kept = hasSecret ? user + 1 : at + 3;
    out.append(value.substr(from, kept - from));
    if (hasSecret) out.append("***");
    from = hasSecret ? secret : at + 3;
  }
  return out.append(value.substr(from));
}
}  // namespace

std::string fieldValue(std::string_view value) {
  const std::string text = withoutUrlPasswords(value);
  if (plain(text)) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string ServiceLog::line(std::string_view level, std::string_view event, const LogFields& fields) const {
  std::string out = fmt::format("level={} service={} event={}", level, service_, fieldValue(event));
  for (const auto& [key, value] : fields) out += fmt::format(" {}={}", key, fieldValue(value));
  return out;
}

void ServiceLog::write(std::string_view level, std::string_view event, const LogFields& fields) const {
  const std::string text = line(level, event, fields) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);  // one write, so threads' lines never interleave
}

std::function<void(std::string_view)> ServiceLog::sink() const {
  return [this](std::string_view text) { write(levelOf(text), "server", {{"msg", std::string(text)}}); };
}

}  // namespace party::ops
