#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "server/rooms/MemoryRoomServer.h"
#include "tests/server/rooms/RawPeer.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

using namespace party::wire;
using test::RawPeer;

// Hello goes out at once and no answer is awaited, so callers can queue their first request right
// behind it. The from address is what the server sees as the peer's origin.
RawPeer greeted(MemoryNetwork& net, const std::string& host, const std::string& from) {
  RawPeer p{net.connect(host, from), {}};
  p.send(Hello{kProtocolVersion, "Squatter"});
  return p;
}

// Takes the rooms "Room0".."Room99" one by one from one address, closed and hidden, enters each and
// keeps it with pings: as many as the server lets one address hold.
class NameSquatter {
 public:
  NameSquatter(MemoryNetwork& net, std::string from) : net_(net), from_(std::move(from)) {}

  // Finished tries are removed first, which frees places among the eight that may run at once. A
  // step may add to held_ but never touches tries_, so the iterator stays valid.
  void pump(std::uint64_t nowMs) {
    for (auto it = tries_.begin(); it != tries_.end();) it = step(*it, nowMs) ? std::next(it) : tries_.erase(it);
    while (tries_.size() < 8 && nowMs >= nextTryMs_) {
      const int name = next_++ % 100;
      if (!held(name)) {
        tries_.push_back({name, greeted(net_, "rooms", from_), std::nullopt});
        tries_.back().master.send(CreateRoom{"Room" + std::to_string(name), false, false, 4});
      }
      // The pause also ends the loop: with all names in use no try would be added, the size would
      // stay below eight, and the loop would not stop.
      if (next_ % 100 == 0) nextTryMs_ = nowMs + 500;  // a round over the names, then a breath
    }
    for (Held& h : held_) {
      if (nowMs < h.pingMs) continue;
      h.game.send(Ping{0});
      h.pingMs = nowMs + 2000;
    }
    for (Held& h : held_) {
      h.game.poll();
      h.game.got.clear();
    }
    std::erase_if(held_, [](const Held& h) { return h.game.ended().has_value(); });
  }
  int held() const { return static_cast<int>(held_.size()); }

 private:
  // A name being taken. The game connection stays empty until the server has answered with
  // GoToRoom, and step uses that to tell the two stages apart.
  struct Try {
    int name;
    RawPeer master;
    std::optional<RawPeer> game;
  };
  struct Held {
    int name;
    RawPeer game;
    // When the next ping is due, not when the last one was sent.
    std::uint64_t pingMs;
  };
  // Running tries count as well as held rooms, so a name is not asked for twice at the same time.
  bool held(int name) const {
    return std::any_of(held_.begin(), held_.end(), [name](const Held& h) { return h.name == name; }) ||
           std::any_of(tries_.begin(), tries_.end(), [name](const Try& t) { return t.name == name; });
  }
  // False once the try is over, held or not.
  bool step(Try& t, std::uint64_t nowMs) {
    t.master.poll();
    if (!t.game) {
      // The address is used without its first four characters, and the ticket must be presented on
      // the new connection.
      if (const auto go = t.master.last<GoToRoom>()) {
        t.game = greeted(net_, go->address.substr(4), from_);
        t.game->send(EnterRoom{go->ticket});
      } else if (t.master.last<OperationFailed>() || t.master.ended()) {
        t.master.c->disconnect();
        return false;
      }
      return true;
    }
    t.game->poll();
    if (!t.game->last<RoomJoined>() && !t.game->last<OperationFailed>() && !t.game->ended()) return true;
    // The first connection is closed whether or not the room was entered, so a held room costs one
    // connection and not two.
    t.master.c->disconnect();
    if (t.game->last<RoomJoined>()) held_.push_back({t.name, std::move(*t.game), nowMs + 2000});
    return false;
  }

  MemoryNetwork& net_;
  std::string from_;
  std::deque<Try> tries_;
  std::vector<Held> held_;
  int next_ = 0;
  std::uint64_t nextTryMs_ = 0;
};

// One connection asking for a random seat 80 times a second, never taking one. It connects when
// the attack starts: the name squatter's connections are paced, and an idle one would time out.
class SeatSquatter {
 public:
  SeatSquatter(MemoryNetwork& net, std::string from) : net_(net), from_(std::move(from)) {}
  void pump(std::uint64_t nowMs) {
    if (!peer_) peer_ = greeted(net_, "rooms", from_);
    RawPeer& p = *peer_;
    if (sentUpToMs_ == 0) sentUpToMs_ = nowMs;
    for (; sentUpToMs_ < nowMs; sentUpToMs_ += 1000 / 80) p.send(JoinRandom{});
    p.poll();
    placed_ += static_cast<int>(std::count_if(p.got.begin(), p.got.end(), [](const NetEvent& e) {
      return e.type == NetEvent::Type::Received && decode<GoToRoom>(e.data);
    }));
    dropped_ = dropped_ || p.ended();
    p.got.clear();
  }
  int placed() const { return placed_; }
  bool connected() const { return peer_ && !dropped_; }

 private:
  MemoryNetwork& net_;
  std::string from_;
  std::optional<RawPeer> peer_;
  std::uint64_t sentUpToMs_ = 0;
  int placed_ = 0;
  bool dropped_ = false;
};

// The room server with both squatters beside it, pumped before it every frame.
class SquattedRooms final : public content::SimulatedServer {
 public:
  SquattedRooms(MemoryNetwork& net, std::function<std::uint64_t()> clockMs, std::uint64_t seed)
      : clockMs_(clockMs), server_(net, clockMs, options(seed)), names(net, "10.9.0.1"), seats(net, "10.9.0.2") {}
  std::string address() const override { return server_.address(); }
  void pump() override {
    names.pump(clockMs_());
    if (attacking) seats.pump(clockMs_());
    server_.pump();
  }

 private:
  static rooms::MemoryRoomServer::Options options(std::uint64_t seed) {
    rooms::MemoryRoomServer::Options o;
    o.seed = seed;
    return o;
  }
  std::function<std::uint64_t()> clockMs_;
  // Members are built in declaration order, so the server exists before seats, which connects as
  // soon as it is built.
  rooms::MemoryRoomServer server_;

 public:
  NameSquatter names;
  SeatSquatter seats;
  bool attacking = false;
};

// One address holds every room name it can, another floods random joins; four honest players who
// press "Play" half a second apart still meet in one room of four, without bots.
TEST(Squatters, FourHonestPlayersMeetUnderBothAttacksAtOnce) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.clients = 4;
  o.seed = 11;
  o.dataDir = dir.path();
  o.autoplay = false;
  SquattedRooms* rooms = nullptr;
  content::Simulation sim(o, [&rooms](MemoryNetwork& net, std::function<std::uint64_t()> clock, std::uint64_t seed) {
    auto made = std::make_unique<SquattedRooms>(net, std::move(clock), seed);
    rooms = made.get();
    return std::unique_ptr<content::SimulatedServer>(std::move(made));
  });
  ASSERT_TRUE(sim.runUntil([&] { return rooms->names.held() >= 32; }, 30.0));
  sim.run(3.0);
  EXPECT_EQ(rooms->names.held(), 32) << "one address holds as many rooms as it may hold connections";

  rooms->attacking = true;
  sim.run(1.0);
  for (int i = 0; i < 4; ++i) {
    sim.match(i).CercaGiocatori();
    sim.run(0.5);
  }
  EXPECT_TRUE(sim.runUntil([&] { return test::allSeated(sim); }, 25.0)) << "seated before anyone alone would get bots";
  for (int i = 0; i < 4; ++i) {
    const Multiplayer& m = sim.match(i);
    EXPECT_FALSE(m.seats().Bot[Slot(2)] || m.seats().Bot[Slot(3)] || m.seats().Bot[Slot(4)]) << "client " << i;
    EXPECT_EQ(m.seats().NumGiocatoriStanza, 4) << "client " << i;
  }
  EXPECT_GT(rooms->seats.placed(), 0) << "the seat squatter did get seats: it was really there";
  EXPECT_TRUE(rooms->seats.connected());
}

}  // namespace
}  // namespace party
