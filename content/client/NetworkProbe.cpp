/*
 * Chooses how reachability is judged: always yes for local servers, otherwise by looking for a
 * running non-loopback interface.
 */
#include "content/client/NetworkProbe.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace party::content {

namespace {
bool externalInterfaceUp() {
  ifaddrs* list = nullptr;
  // A failed query counts as unreachable.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}
}  // namespace

bool isLoopbackAddress(const std::string& address) {
  std::string host = address;
  // The scheme goes first, or the cut at the first colon would keep only the scheme and lose the
  // host.
  if (const auto scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
  host = host.substr(0, host.find_first_of(":/"));
  return host == "localhost" || host.rfind("127.", 0) == 0;
}

std::function<bool()> networkProbe(bool serversAreLocal) {
  if (serversAreLocal) return [] { return true; };
  return externalInterfaceUp;
}

}  // namespace party::content
