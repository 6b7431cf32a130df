#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace party {

// What the game asks of the machine it runs on.
class Device {
 public:
  // configDir empty: the settings live in the data folder too. Settings an older version left in
  // the data folder are moved to configDir.
  explicit Device(std::filesystem::path dataDir, std::filesystem::path configDir = {});

  // The persistent data folder (the save, recordings, the embedded servers' data); created on first use.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The settings folder (keys, interface scale, connection settings, the sign-in device key).
  const std::filesystem::path& configDir() const { return configDir_; }

  // Reachability: a switch tests can set, otherwise the probe (a real check by default).
  bool internetReachable() const;
  void setReachableOverride(std::optional<bool> reachable) { reachableOverride_ = reachable; }
  void setReachabilityProbe(std::function<bool()> probe) { probe_ = std::move(probe); }

  bool screenAwake() const { return screenAwake_; }
  void setScreenAwake(bool awake);

  const std::vector<std::string>& qualityNames() const { return qualityNames_; }
  int qualityLevel() const { return quality_; }
  // Out-of-range indices are held to the nearest level.
  void setQualityLevel(int level);

  // 0 or less: no cap (the display's pace).
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The refresh rate vsync holds the frames to, set by the window; 0: no vsync.
  int vsyncRate() const { return vsyncRate_; }
  void setVsyncRate(int hz) { vsyncRate_ = hz; }

  // The first request calls onQuit, before the frame in which it was asked ends.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // The window service listens to apply changes; one listener each.
  std::function<void(bool)> onScreenAwake;
  std::function<void(int)> onQualityLevel;
  // The game keeps what must outlive the run (the save) here.
  std::function<void()> onQuit;

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path configDir_;
  std::optional<bool> reachableOverride_;
  std::function<bool()> probe_;
  bool screenAwake_ = false;
  std::vector<std::string> qualityNames_;
  int quality_;
  int targetFrameRate_ = 60;
  int vsyncRate_ = 0;
  bool quitRequested_ = false;
};

// --data-dir when given, else $XDG_DATA_HOME/party, else ~/.local/share/party.
std::filesystem::path defaultDataDir(const std::string& fromFlag = {});
// --data-dir when given (everything in one folder), else $XDG_CONFIG_HOME/party, else ~/.config/party.
std::filesystem::path defaultConfigDir(const std::string& fromFlag = {});
// True when a network interface other than loopback is up with an address.
bool hasNetworkInterface();

}  // namespace party
