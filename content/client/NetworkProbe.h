#pragma once
#include <functional>
#include <string>

namespace party::content {

// Whether the device can reach the internet: a network interface other than loopback is up.
// With every server on this machine the answer is always yes.
std::function<bool()> networkProbe(bool serversAreLocal);

// Whether a URL or host:port names this machine.
bool isLoopbackAddress(const std::string& address);

}  // namespace party::content
