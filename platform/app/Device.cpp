#include "platform/app/Device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>

namespace party {

namespace {
// The settings files, by the names their owners give them (the keys, the interface scale, the
// connection settings, the sign-in device key), which older versions kept in the data folder.
constexpr const char* kSettingsFiles[] = {"tasti", "interfaccia", "connection.json", "signin.json"};

// Once: a file already in the settings folder wins, and one that cannot be moved stays and is
// read no more.
void moveOldSettings(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const char* name : kSettingsFiles) {
    std::error_code ec;
    if (!fs::exists(from / name, ec) || fs::exists(to / name, ec)) continue;
    fs::rename(from / name, to / name, ec);
    if (!ec) continue;
    // Another file system: a copy keeps the owner-only mode of the device key.
    if (fs::copy_file(from / name, to / name, ec)) fs::remove(from / name, ec);
  }
}
}  // namespace

Device::Device(std::filesystem::path dataDir, std::filesystem::path configDir)
    : dataDir_(std::move(dataDir)),
      configDir_(configDir.empty() ? dataDir_ : std::move(configDir)),
      probe_(hasNetworkInterface),
      qualityNames_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"},
      quality_(3) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (configDir_ == dataDir_) return;
  std::filesystem::create_directories(configDir_, ec);
  std::filesystem::permissions(configDir_, std::filesystem::perms::owner_all, ec);
  moveOldSettings(dataDir_, configDir_);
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

std::filesystem::path defaultConfigDir(const std::string& fromFlag) {
  if (!fromFlag.empty()) return fromFlag;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "party";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "party";
  return defaultDataDir();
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
