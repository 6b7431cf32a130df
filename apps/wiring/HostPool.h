#pragma once
// The room server's own games, one per hosted room: made by the same ClientSetup as a simulated
// client, headless and silent, each entering its room as host. The server's threads ask for them
// (launch); the caller's thread makes and steps them (step), so they run on the simulation's
// virtual clock or on a thread of their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <vector>

#include "content/client/GameClient.h"
#include "content/client/MatchRecord.h"
#include "platform/backend/HttpChannel.h"
#include "server/rooms/HostLauncher.h"

namespace party {
class ClientTransport;
}

namespace party::wiring {

// A host's frame: the players' own default.
inline constexpr float kHostFrameSeconds = 1.0f / 60.0f;

struct HostPoolOptions {
  std::filesystem::path dataDir;  // one for every host: what a host keeps there matters to none
  std::uint64_t seed = 1;
  std::vector<int> levels;  // drawn instead of random ones, as the players' --levels
  bool realClock = false;   // false: each host frame is one fixed step of a virtual clock
  bool printLog = false;
  std::string name = "host";  // each host's App is this and a number
  std::function<std::shared_ptr<ClientTransport>()> transport;  // empty: UDP
  // Where each match's signed result goes (http://HOST:PORT); empty: nowhere.
  std::string accountsUrl;
};

class HostPool final : public rooms::HostLauncher {
 public:
  explicit HostPool(HostPoolOptions options);
  ~HostPool() override;

  void launch(const rooms::HostCall& call) override;
  // Makes the hosts asked for, runs one frame of each, and ends those with nothing left to do.
  void step();
  // The CPU time of the hosts' frames so far, on the stepping thread; read from any thread.
  double frameCpuSeconds() const { return frameCpuSeconds_; }
  // How long the last step's frames took, hosts made then left out.
  double lastFramesSeconds() const { return lastFramesSeconds_; }
  // The hosts made or asked for and not yet ended; read from any thread.
  std::size_t load() const { return load_; }
  // The hosts made and not yet ended; read from any thread.
  std::size_t running() const { return running_; }
  // Every match a host has finished, in the order they finished.
  const std::vector<content::MatchRecord::MatchResult>& finished() const { return finished_; }

 private:
  struct Host {
    content::GameClient client;
    std::size_t collected = 0;              // matches already taken into finished_
    std::unique_ptr<HttpChannel> accounts;  // made for the result's report
    std::shared_ptr<bool> answered;         // the report's answer came (or never will)
  };
  void collect(Host& host);
  void report(Host& host, const std::string& result);

  HostPoolOptions options_;
  std::mutex mutex_;
  std::vector<rooms::HostCall> waiting_;  // guarded by mutex_
  std::vector<Host> hosts_;
  std::vector<content::MatchRecord::MatchResult> finished_;
  std::uint64_t made_ = 0;
  std::atomic<std::size_t> load_{0}, running_{0};
  std::atomic<double> frameCpuSeconds_{0.0};
  double lastFramesSeconds_ = 0.0;
};

}  // namespace party::wiring
