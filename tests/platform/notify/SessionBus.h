#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/support/AppFixture.h"

namespace party::test {

// A private D-Bus session bus (a dbus-daemon child process) for the length of a test.
class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // Empty when the daemon could not be started (dbus-daemon not installed).
  const std::string& address() const { return address_; }

 private:
  TempDir dir_;
  std::string address_;
  pid_t pid_ = -1;
};

}  // namespace party::test
