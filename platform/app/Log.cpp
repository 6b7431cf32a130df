/*
 * Keeps the newest kKeep lines for searching, whether or not they are printed to stderr.
 */
#include "platform/app/Log.h"

#include <algorithm>
#include <cstdio>

namespace party {

void Log::write(std::string_view line) {
  if (print_) {
    // A string_view need not end in a null, so the length goes in as the precision.
    if (prefix_.empty())
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    else
      std::fprintf(stderr, "[%s] %.*s\n", prefix_.c_str(), static_cast<int>(line.size()), line.data());
  }
  lines_.emplace_back(line);
  if (lines_.size() > kKeep) lines_.pop_front();
}

bool Log::contains(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [part](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace party
