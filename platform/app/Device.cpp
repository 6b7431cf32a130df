/*
 * Keeps machine-facing settings and passes each change to a listener if one is set, so the values
 * stay readable without a window.
 */
#include "platform/app/Device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>

namespace party {

Device::Device(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)),
      probe_(hasNetworkInterface),
      qualityNames_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"},
      quality_(3) {
  // With an error code, a folder that cannot be created does not throw out of the constructor.
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
}

bool Device::internetReachable() const {
  if (reachableOverride_) return *reachableOverride_;
  return probe_ ? probe_() : false;
}

void Device::quit() {
  if (quitRequested_) return;
  // Set before the callback, so a quit() from inside onQuit returns at once instead of recursing.
  quitRequested_ = true;
  if (onQuit) onQuit();
}

void Device::setScreenAwake(bool awake) {
  screenAwake_ = awake;
  if (onScreenAwake) onScreenAwake(awake);
}

void Device::setQualityLevel(int level) {
  // Six names give 0 to 5, so 9 becomes 5 and -2 becomes 0; the listener gets the held value.
  quality_ = std::clamp(level, 0, static_cast<int>(qualityNames_.size()) - 1);
  if (onQualityLevel) onQualityLevel(quality_);
}

std::filesystem::path defaultDataDir(const std::string& fromFlag) {
  if (!fromFlag.empty()) return fromFlag;
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "party";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "party";
  return std::filesystem::current_path() / ".party-data";
}

bool hasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next)
    found = a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return found;
}

}  // namespace party
