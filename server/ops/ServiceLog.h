#pragma once
// The servers' log: one line per event on standard error (journald keeps it), with a level and
// key=value fields, e.g. `level=info service=rooms event=draining rooms=2`.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace party::ops {

using LogFields = std::vector<std::pair<std::string, std::string>>;

class ServiceLog {
 public:
  explicit ServiceLog(std::string service) : service_(std::move(service)) {}

  void info(std::string_view event, const LogFields& fields = {}) const { write("info", event, fields); }
  void warn(std::string_view event, const LogFields& fields = {}) const { write("warn", event, fields); }
  void error(std::string_view event, const LogFields& fields = {}) const { write("error", event, fields); }
  // For the servers' own lines: each becomes one event with the text under msg.
  std::function<void(std::string_view)> sink() const;

  // The line as written, for tests.
  std::string line(std::string_view level, std::string_view event, const LogFields& fields) const;

 private:
  void write(std::string_view level, std::string_view event, const LogFields& fields) const;
  std::string service_;
};

// A value as a field holds it: bare when it is one plain word, quoted otherwise; any password in
// a URL (scheme://user:password@host) is blotted out.
std::string fieldValue(std::string_view value);

}  // namespace party::ops
