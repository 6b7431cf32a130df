#include "apps/wiring/HostPool.h"

#include <chrono>
#include <random>

#include "content/client/ClientSetup.h"
#include "game/match/Multiplayer.h"

namespace party::wiring {

namespace {
constexpr float kHostFrameSeconds = 1.0f / 60.0f;
}  // namespace

HostPool::HostPool(HostPoolOptions options) : options_(std::move(options)) {}

HostPool::~HostPool() {
  hosts_.clear();  // they leave before whatever runs their server goes
}

void HostPool::launch(const rooms::HostCall& call) {
  const std::lock_guard lock(mutex_);
  waiting_.push_back(call);
}

void HostPool::step() {
  std::vector<rooms::HostCall> calls;
  {
    const std::lock_guard lock(mutex_);
    calls.swap(waiting_);
  }
  for (const rooms::HostCall& call : calls) {
    content::ClientSetup setup;
    setup.name = "host" + std::to_string(++made_);
    setup.seed = options_.seed * 104729 + made_;
    setup.frameSeconds = kHostFrameSeconds;
    setup.nickname = "Host";
    setup.levels = options_.levels;
    setup.alwaysReachable = true;
    setup.host = {call.address, call.ticket, !call.visible};
    content::ClientPlace place;
    place.dataDir = options_.dataDir;
    place.printLog = options_.printLog;
    place.realClock = options_.realClock;
    if (options_.transport) place.transport = options_.transport();
    hosts_.push_back(content::buildClient(setup, std::move(place)));
    collected_.push_back(0);
  }
  for (std::size_t i = 0; i < hosts_.size();) {
    content::GameClient& host = hosts_[i];
    host.app->frame();
    collect(host);
    const std::size_t k = i;
    if (host.match->hostEnded()) {
      collected_.erase(collected_.begin() + static_cast<std::ptrdiff_t>(k));
      hosts_.erase(hosts_.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++i;
    }
  }
}

void HostPool::collect(content::GameClient& host) {
  const auto* record = host.match->object().get<content::MatchRecord>();
  std::size_t& taken = collected_[static_cast<std::size_t>(&host - hosts_.data())];
  for (; record && taken < record->finished().size(); ++taken) finished_.push_back(record->finished()[taken]);
}

HostThread::HostThread(HostPoolOptions options) {
  options.realClock = true;
  pool_ = std::make_shared<HostPool>(std::move(options));
  thread_ = std::thread([this] {
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kHostFrameSeconds));
    auto next = std::chrono::steady_clock::now();
    while (!stopping_) {
      pool_->step();
      next += frame;
      const auto now = std::chrono::steady_clock::now();
      if (next < now) next = now;  // behind: no burst of frames to catch up
      std::this_thread::sleep_until(next);
    }
  });
}

HostThread::~HostThread() {
  stopping_ = true;
  thread_.join();
}

std::unique_ptr<HostThread> realTimeHosts(std::filesystem::path dataDir, std::vector<int> levels) {
  std::random_device rd;
  HostPoolOptions o;
  o.dataDir = std::move(dataDir);
  o.seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  o.levels = std::move(levels);
  return std::make_unique<HostThread>(std::move(o));
}

}  // namespace party::wiring
