#pragma once
// One handler for programmer errors: a message, the place, and an abort.
#include <string_view>

namespace party {

[[noreturn]] void checkFailed(std::string_view message, const char* file, int line);

// The builtins give the caller's place, as std::source_location would, on every compiler we build with.
inline void check(bool ok, std::string_view message, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!ok) checkFailed(message, file, line);
}

}  // namespace party
