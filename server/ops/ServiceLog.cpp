#include "server/ops/ServiceLog.h"

#include <cctype>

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
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = value.find("://"); at != std::string_view::npos; at = value.find("://", from)) {
    std::size_t user = at + 3;
    while (user < value.size() && !blank(value[user]) && value[user] != '/' && value[user] != ':' && value[user] != '@')
      ++user;
    std::size_t secret = user;
    if (secret < value.size() && value[secret] == ':')
      while (++secret < value.size() && !blank(value[secret]) && value[secret] != '@') {
      }
    if (user < value.size() && value[user] == ':' && secret < value.size() && value[secret] == '@') {
      out.append(value.substr(from, user + 1 - from)).append("***");
      from = secret;
    } else {
      out.append(value.substr(from, at + 3 - from));
      from = at + 3;
    }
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
