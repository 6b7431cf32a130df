/*
 * Wraps another transport so that its packets pass through two delay lines, one each way. Both
 * lines run on the caller's clock and have no timer: outgoing packets move on during poll, send or
 * flush, incoming ones during poll, once they are due. Loss is drawn before a packet is held, and
 * the connection's own events are treated like reliable messages.
 */
#include "platform/net/FaultyTransport.h"

#include <algorithm>
#include <map>
#include <random>
#include <utility>

namespace party {
namespace {

using wire::Channel;
using wire::NetEvent;

// Packets held back until their time, in the order they are due; equal times keep the order they
// came in.
template <class Item>
class DelayLine {
 public:
  void hold(std::uint64_t due, Item item) { items_.emplace(due, std::move(item)); }
  template <class Fn>
  void release(std::uint64_t now, Fn&& fn) {
    while (!items_.empty() && items_.begin()->first <= now) {
      // The entry leaves the map before fn runs, so fn may hold new items without disturbing this
      // loop.
      Item item = std::move(items_.begin()->second);
      items_.erase(items_.begin());
      fn(std::move(item));
    }
  }

 private:
  std::multimap<std::uint64_t, Item> items_;
};

class FaultyLink final : public ClientLink {
 public:
  FaultyLink(std::unique_ptr<ClientLink> inner, LinkFaults faults, std::function<std::uint64_t()> clockMs,
             std::uint64_t seed)
      : inner_(std::move(inner)), faults_(faults), clockMs_(std::move(clockMs)), rng_(seed) {}

  void poll(std::vector<NetEvent>& out) override {
    releaseOut();
    arrived_.clear();
    inner_->poll(arrived_);
    for (NetEvent& e : arrived_) {
      const bool tick = e.type == NetEvent::Type::Received && e.channel == Channel::Ticks;
      if (tick && lost()) continue;
      // Ticks pass no last due time and may overtake; everything else shares lastInDue_ and stays
      // in order.
      in_.hold(due(tick ? nullptr : &lastInDue_), std::move(e));
    }
    in_.release(clockMs_(), [&](NetEvent e) {
      if (ended_) return;  // nothing comes after the end of the connection
      ended_ = e.type == NetEvent::Type::Disconnected;
      out.push_back(std::move(e));
    });
  }
  void send(Channel channel, wire::ByteView data) override {
    const bool tick = channel == Channel::Ticks;
    if (tick && lost()) return;
    out_.hold(due(tick ? nullptr : &lastOutDue_), {channel, wire::Bytes(data.begin(), data.end())});
    // Without delay the packet is due at once and leaves within this same call.
    releaseOut();
  }
  void flush() override {
    releaseOut();
    inner_->flush();
  }
  void disconnect() override { inner_->disconnect(); }
  std::optional<double> roundTripMs() const override { return inner_->roundTripMs(); }
  LinkTraffic traffic() const override { return inner_->traffic(); }

 private:
  struct Outgoing {
    Channel channel;
    wire::Bytes data;
  };

  // The draw lies in [0, 1), so a loss of 1 drops every tick; at 0 no random number is used up.
  bool lost() { return faults_.loss > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < faults_.loss; }

  // When a packet sent now arrives; an ordered one never before the one ahead of it.
  std::uint64_t due(std::uint64_t* lastOrdered) {
    // With a delay of 50 and a jitter of 20, a reliable packet at time 100 may draw +20 and be due
    // at 170; the next at 105 may draw -20, which gives 135 but is raised to 170, and equal times
    // keep their order. A jitter larger than the delay can give a negative wait, which is cut to 0
    // before the unsigned cast.
    double ms = faults_.delayMs;
    if (faults_.jitterMs > 0.0) ms += std::uniform_real_distribution<double>(-faults_.jitterMs, faults_.jitterMs)(rng_);
    std::uint64_t at = clockMs_() + static_cast<std::uint64_t>(std::max(0.0, ms));
    if (lastOrdered) at = *lastOrdered = std::max(at, *lastOrdered);
    return at;
  }

  void releaseOut() {
    out_.release(clockMs_(), [&](Outgoing o) { inner_->send(o.channel, o.data); });
  }

  std::unique_ptr<ClientLink> inner_;
  LinkFaults faults_;
  std::function<std::uint64_t()> clockMs_;
  std::mt19937_64 rng_;
  DelayLine<NetEvent> in_;
  DelayLine<Outgoing> out_;
  std::uint64_t lastInDue_ = 0, lastOutDue_ = 0;
  std::vector<NetEvent> arrived_;
  // Set once Disconnected has been handed out; a tick that drew a longer delay can fall due after
  // it and is then dropped.
  bool ended_ = false;
};

class FaultyTransport final : public ClientTransport {
 public:
  FaultyTransport(std::shared_ptr<ClientTransport> inner, LinkFaults faults, std::function<std::uint64_t()> clockMs,
                  std::uint64_t seed)
      : inner_(std::move(inner)), faults_(faults), clockMs_(std::move(clockMs)), seed_(seed) {}
  std::unique_ptr<ClientLink> connect(const std::string& address) override {
    // Each connection its own stream of chances, so a reconnect does not replay the first one's.
    return std::make_unique<FaultyLink>(inner_->connect(address), faults_, clockMs_, seed_ + 0x9E3779B97F4A7C15ull * ++links_);
  }

 private:
  std::shared_ptr<ClientTransport> inner_;
  LinkFaults faults_;
  std::function<std::uint64_t()> clockMs_;
  std::uint64_t seed_;
  std::uint64_t links_ = 0;
};

}  // namespace

std::shared_ptr<ClientTransport> makeFaultyTransport(std::shared_ptr<ClientTransport> inner, LinkFaults faults,
                                                     std::function<std::uint64_t()> clockMs, std::uint64_t seed) {
  return std::make_shared<FaultyTransport>(std::move(inner), faults, std::move(clockMs), seed);
}

}  // namespace party
