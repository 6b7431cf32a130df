/*
 * Checks what a line with faults does to the two channels: how many ticks it loses, how late
 * messages come, and whether the seed settles which ticks are lost. Each test builds a Line, sends
 * numbered packets from the client link or the host, polls the receiving side and compares the
 * numbers that come out. Time stands still unless a test adds to the line's clock, so delays can
 * be measured exactly. The host can only send to a peer it has heard of, so the tests that send
 * from it first poll it for the client's id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/net/FaultyTransport.h"

namespace party {
namespace {

using wire::Channel;
using wire::NetEvent;

// A host on an in-memory network and one client reaching it through a faulty line, on a clock
// the test moves by hand.
struct Line {
  // The clock lambda keeps a pointer to this Line, so a Line must stay where it was built; a moved
  // one would leave the transport reading the old object's clock.
  explicit Line(LinkFaults faults, std::uint64_t seed = 7)
      : transport(makeFaultyTransport(makeMemoryTransport(net), faults, [this] { return now; }, seed)) {
    link = transport->connect("mem:server");
  }

  // Numbered packets: the first byte and a half tell them apart.
  static wire::Bytes packet(int n) { return {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)}; }
  // Low byte first, as packet() writes it: 300 travels as {44, 1} and reads back as 44 + 256. The
  // data must hold at least two bytes.
  static int number(const NetEvent& e) { return e.data[0] | (e.data[1] << 8); }

  // What the host and the client have received up to now, Received events only.
  std::vector<NetEvent> atHost() { return received([&](std::vector<NetEvent>& out) { host->poll(out); }); }
  std::vector<NetEvent> atClient() { return received([&](std::vector<NetEvent>& out) { link->poll(out); }); }

  template <class Poll>
  static std::vector<NetEvent> received(Poll poll) {
    std::vector<NetEvent> all, out;
    poll(all);
    // Events of other types are dropped here for good, so a test that needs the peer's id must
    // poll the host itself before its first atHost().
    for (NetEvent& e : all)
      if (e.type == NetEvent::Type::Received) out.push_back(std::move(e));
    return out;
  }

  // The order of these members matters: the host listens on the network before the constructor
  // connects to it, and on destruction the link goes first and the network last.
  wire::MemoryNetwork net;
  std::shared_ptr<wire::MemoryNetwork::Host> host = net.listen("server");
  std::uint64_t now = 1000;
  std::shared_ptr<ClientTransport> transport;
  std::unique_ptr<ClientLink> link;
};

TEST(FaultyTransport, TicksAreLostAtTheGivenRateEachWayAndReliableMessagesNever) {
  struct Case {
    double loss;
  };
  for (const Case c : {Case{0.0}, Case{0.05}, Case{0.3}}) {
    Line line({c.loss, 0, 0});
    std::vector<NetEvent> events;
    line.link->poll(events);  // the Connected event
    events.clear();
    line.host->poll(events);
    ASSERT_FALSE(events.empty());
    // The vector was cleared after the client's poll, so its front is the host's own first event,
    // whose peer is the address for sends back.
    const wire::PeerId peer = events.front().peer;
    constexpr int kSent = 4000;
    int reliableUp = 0, ticksUp = 0, ticksDown = 0, reliableDown = 0;
    for (int i = 0; i < kSent; ++i) {
      line.link->send(Channel::Ticks, Line::packet(i));
      line.link->send(Channel::Reliable, Line::packet(i));
      line.host->send(peer, Channel::Ticks, Line::packet(i));
      line.host->send(peer, Channel::Reliable, Line::packet(i));
      // The clock never moves and the delay is zero, so each round's packets must come out in the
      // same round; the last ones get no later poll.
      for (const NetEvent& e : line.atHost()) ++(e.channel == Channel::Ticks ? ticksUp : reliableUp);
      for (const NetEvent& e : line.atClient()) ++(e.channel == Channel::Ticks ? ticksDown : reliableDown);
    }
    EXPECT_EQ(reliableUp, kSent) << "loss " << c.loss;
    EXPECT_EQ(reliableDown, kSent) << "loss " << c.loss;
    // Within five standard deviations of the expected count.
    const double expected = kSent * (1.0 - c.loss), slack = 5 * std::sqrt(kSent * c.loss * (1 - c.loss)) + 1;
    // At loss 0.05 this allows 3800 give or take about 70, at 0.3 2800 give or take about 146. The
    // added 1 leaves some room at no loss, where the deviation is zero.
    EXPECT_NEAR(ticksUp, expected, slack) << "loss " << c.loss << ", client to server";
    EXPECT_NEAR(ticksDown, expected, slack) << "loss " << c.loss << ", server to client";
  }
}

TEST(FaultyTransport, ReliableMessagesComeLateWithinTheJitterAndInTheOrderSent) {
  Line line({0.0, 100, 20});
  std::vector<NetEvent> events;
  // Goes past the longest delay, 100 + 20, so the connection events are due even if the line holds
  // them back. Without one at the host there would be no peer to send to.
  line.now += 200;
  line.link->poll(events);
  line.host->poll(events);
  const wire::PeerId peer = events.back().peer;
  std::vector<std::uint64_t> sentAt(200);
  std::vector<int> order;
  std::uint64_t earliest = UINT64_MAX, latest = 0;
  int ticks = 0;
  // The first 200 steps send and the other 200 only drain: 600 ms of clock, well past the longest
  // delay.
  for (int step = 0; step < 400; ++step) {
    if (step < static_cast<int>(sentAt.size())) {
      sentAt[static_cast<std::size_t>(step)] = line.now;
      line.host->send(peer, Channel::Reliable, Line::packet(step));
      line.host->send(peer, Channel::Ticks, Line::packet(step));
    }
    for (const NetEvent& e : line.atClient()) {
      if (e.channel == Channel::Ticks) {
        ++ticks;
        continue;
      }
      order.push_back(Line::number(e));
      const std::uint64_t took = line.now - sentAt[static_cast<std::size_t>(Line::number(e))];
      earliest = std::min(earliest, took), latest = std::max(latest, took);
    }
    line.now += 3;  // a few milliseconds a step, so the delays spread
  }
  ASSERT_EQ(order.size(), sentAt.size()) << "every reliable message arrives";
  for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], static_cast<int>(i)) << "none overtakes another";
  // The least delay is 100 - 20. The clock moves in threes, so a packet due after 80 ms is seen
  // after 81.
  EXPECT_GE(earliest, 80u);
  // Keeping the order does not stretch this bound: an earlier message is due at most 120 ms after
  // its own sending, which is before this one's limit.
  EXPECT_LE(latest, 123u) << "late by the delay and jitter, plus one step of the clock";
  EXPECT_GT(latest - earliest, 20u) << "the delay varies";
  EXPECT_EQ(ticks, 200) << "ticks come late too, none lost at no loss";
}

TEST(FaultyTransport, TheSameSeedLosesTheSameTicks) {
  // Returns the numbers of the ticks that arrived. The same 200 are sent each time, so equal lists
  // mean that the same ones were lost.
  const auto lostOnes = [](std::uint64_t seed) {
    Line line({0.2, 0, 0}, seed);
    std::vector<NetEvent> events;
    line.link->poll(events);
    std::vector<int> got;
    for (int i = 0; i < 200; ++i) {
      line.link->send(Channel::Ticks, Line::packet(i));
      for (const NetEvent& e : line.atHost()) got.push_back(Line::number(e));
    }
    return got;
  };
  EXPECT_EQ(lostOnes(3), lostOnes(3));
  EXPECT_NE(lostOnes(3), lostOnes(4));
}

}  // namespace
}  // namespace party
