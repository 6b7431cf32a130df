#pragma once
// One handler for programmer errors: a message, the place, and an abort.
#include <source_location>
#include <string_view>

namespace party {

[[noreturn]] void checkFailed(std::string_view message, std::source_location where);

inline void check(bool ok, std::string_view message,
                  std::source_location where = std::source_location::current()) {
  if (!ok) checkFailed(message, where);
}

}  // namespace party
