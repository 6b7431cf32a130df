/*
 * Prints the given source position and message to stderr, then aborts, so a failed check never
 * returns.
 */
#include "platform/scene/Check.h"

#include <cstdio>
#include <cstdlib>

namespace party {

void checkFailed(std::string_view message, std::source_location where) {
  std::fprintf(stderr, "%s:%u: check failed: %.*s\n", where.file_name(), where.line(),
               static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace party
