/*
 * Prints the failed check to stderr and aborts; the message is printed by length because a
 * string_view need not end in a null.
 */
#include "platform/base/Check.h"

#include <cstdio>
#include <cstdlib>

namespace party {

void checkFailed(std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %.*s\n", file, line, static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace party
