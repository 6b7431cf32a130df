#include "bench/RealMatch.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "bench/NetLoad.h"
#include "content/client/Autoplay.h"
#include "content/client/GameClient.h"
#include "content/client/MatchRecord.h"
#include "game/match/Multiplayer.h"
#include "platform/net/ClientTransport.h"
#include "platform/net/wire/TickCodec.h"

namespace party::bench {
namespace {

using Clock = std::chrono::steady_clock;
using content::MatchRecord;

// When each tick left its client, by (sender's player number, send time on the service clock),
// and how long each took to reach another client. A thread of its own takes what the sockets hold
// while the clients' frames run, so the time a tick waits for its receiver's next frame, or for
// another client's frame on this one thread, is not counted.
struct TickTimes {
  std::mutex linksMutex;  // before a link's own, before timesMutex
  std::set<class TimedLink*> links;
  std::mutex timesMutex;
  std::map<std::pair<std::uint32_t, std::uint64_t>, Clock::time_point> sent;
  std::vector<double> deliveredMs;
};

class TimedLink final : public ClientLink {
 public:
  TimedLink(std::unique_ptr<ClientLink> inner, TickTimes& times, std::function<std::uint32_t()> number)
      : inner_(std::move(inner)), times_(times), number_(std::move(number)) {
    std::lock_guard lock(times_.linksMutex);
    times_.links.insert(this);
  }
  ~TimedLink() override {
    std::lock_guard lock(times_.linksMutex);
    times_.links.erase(this);
  }

  // Takes what the socket holds now and stamps the ticks among it.
  void pump() {
    const std::uint32_t receiver = receiver_;
    std::lock_guard lock(mutex_);
    const std::size_t from = held_.size();
    inner_->poll(held_);
    const Clock::time_point now = Clock::now();
    for (std::size_t i = from; i < held_.size(); ++i) {
      const wire::NetEvent& e = held_[i];
      if (e.type != wire::NetEvent::Type::Received || e.channel != wire::Channel::Ticks) continue;
      const auto down = wire::decode<wire::TickDown>(e.data);
      const auto sections = down ? wire::readSections(down->sections) : std::nullopt;
      if (!sections) continue;
      std::lock_guard times(times_.timesMutex);
      for (const wire::TickSection& s : *sections) {
        // A section under one's own number is the service confirming a baseline, not a tick.
        if (s.sender == receiver) continue;
        auto it = times_.sent.find({s.sender, s.sendMs});
        if (it != times_.sent.end())
          times_.deliveredMs.push_back(std::chrono::duration<double, std::milli>(now - it->second).count());
      }
    }
  }
  void poll(std::vector<wire::NetEvent>& out) override {
    receiver_ = number_();  // the client is the clients' thread's to read
    pump();
    std::lock_guard lock(mutex_);
    for (wire::NetEvent& e : held_) out.push_back(std::move(e));
    held_.clear();
  }
  void send(wire::Channel channel, wire::ByteView data) override {
    if (channel == wire::Channel::Ticks && !data.empty()) {
      wire::Reader r(data);
      r.u8();
      wire::TickUpHeader header;
      if (wire::readTickUpHeader(r, header)) {
        std::lock_guard times(times_.timesMutex);
        times_.sent.emplace(std::pair{number_(), header.sendMs}, Clock::now());
      }
    }
    std::lock_guard lock(mutex_);
    inner_->send(channel, data);
  }
  void flush() override {
    std::lock_guard lock(mutex_);
    inner_->flush();
  }
  void disconnect() override {
    std::lock_guard lock(mutex_);
    inner_->disconnect();
  }
  std::optional<double> roundTripMs() const override {
    std::lock_guard lock(mutex_);
    return inner_->roundTripMs();
  }
  LinkTraffic traffic() const override {
    std::lock_guard lock(mutex_);
    return inner_->traffic();
  }

 private:
  mutable std::mutex mutex_;  // the socket is the clients' thread's and the pump thread's
  std::unique_ptr<ClientLink> inner_;
  TickTimes& times_;
  std::function<std::uint32_t()> number_;
  std::atomic<std::uint32_t> receiver_{0};
  std::vector<wire::NetEvent> held_;
};

class TimedTransport final : public ClientTransport {
 public:
  TimedTransport(TickTimes& times, std::function<std::uint32_t()> number)
      : inner_(makeEnetTransport()), times_(times), number_(std::move(number)) {}
  std::unique_ptr<ClientLink> connect(const std::string& address) override {
    return std::make_unique<TimedLink>(inner_->connect(address), times_, number_);
  }

 private:
  std::shared_ptr<ClientTransport> inner_;
  TickTimes& times_;
  std::function<std::uint32_t()> number_;
};

const std::vector<MatchRecord::MatchResult>& finished(const content::GameClient& c) {
  return c.match->object().get<MatchRecord>()->finished();
}

int agreeing(const std::vector<content::GameClient>& clients) {
  const MatchRecord::MatchResult* owner = nullptr;
  for (const auto& c : clients)
    if (!finished(c).empty() && finished(c)[0].owner) owner = &finished(c)[0];
  int n = 0;
  for (const auto& c : clients) n += owner && !finished(c).empty() && MatchRecord::sameOutcome(finished(c)[0], *owner);
  return n;
}

}  // namespace

RealMatchResult playRealMatch(std::uint16_t masterPort, double maxSeconds) {
  TickTimes times;
  std::vector<content::GameClient> clients;
  clients.reserve(4);
  for (int k = 0; k < 4; ++k) {
    content::GameClientOptions o;
    o.app.name = "match" + std::to_string(k + 1);
    o.app.seed = 91 + static_cast<std::uint64_t>(k);
    o.app.printLog = false;
    o.app.dataDir = std::filesystem::temp_directory_path() / ("party-bench-match-" + std::to_string(k + 1));
    std::filesystem::remove_all(o.app.dataDir);
    o.net.server = "127.0.0.1:" + std::to_string(masterPort);
    const std::size_t index = clients.size();
    o.net.transport = std::make_shared<TimedTransport>(
        times, [&clients, index] { return clients[index].app->get<NetClient>().localPlayer().number; });
    clients.push_back(content::makeGameClient(std::move(o)));
    content::GameClient& c = clients.back();
    c.app->device().setReachableOverride(true);
    SceneObject& manager = c.match->object();
    manager.add<MatchRecord>();
    manager.add<content::Autoplay>().pressesPlay = false;
    // Rounds that end as players go out (falling floors, bomb, exploding tiles): the match is
    // over in about two minutes instead of three timed rounds, and the bench keeps to its time.
    c.match->forceLevels({6, 4, 5});
  }
  RealMatchResult result;
  const auto frame = std::chrono::microseconds(16667);
  Clock::time_point next = Clock::now();
  int pressed = 0;
  std::uint64_t frames = 0;
  std::atomic<bool> playing{true};
  std::thread pumping([&times, &playing, spin = spinWhileWaiting()] {
    while (playing) {
      {
        std::lock_guard lock(times.linksMutex);
        for (TimedLink* link : times.links) link->pump();
      }
      if (spin)
        std::this_thread::yield();
      else
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const auto allFinished = [&] {
    for (const auto& c : clients)
      if (finished(c).empty()) return false;
    return true;
  };
  for (; !allFinished() && frames < static_cast<std::uint64_t>(maxSeconds * 60); ++frames) {
    // One after the other once the one before is in a room, so all four meet in the same one.
    if (pressed < 4 && (pressed == 0 || clients[static_cast<std::size_t>(pressed - 1)].match->flags().InStanza) &&
        frames % 30 == 0)
      clients[static_cast<std::size_t>(pressed++)].match->CercaGiocatori();
    for (auto& c : clients) c.app->frame();
    next += frame;
    std::this_thread::sleep_until(next);
  }
  playing = false;
  pumping.join();
  result.finished = allFinished();
  result.agreeing = agreeing(clients);
  result.tickMs = std::move(times.deliveredMs);
  result.simulatedSeconds = static_cast<double>(frames) / 60.0;
  return result;
}

}  // namespace party::bench
