#pragma once
// The room directory the master and the game servers share: which rooms exist, on which game
// server, how full they are, and the seats the master has promised (tickets). Thread-safe: the
// master and each game server may run on their own thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/net/wire/Wire.h"

namespace party::rooms {

struct RoomOptions {
  bool visible = true;
  bool open = true;
  std::uint32_t maxPlayers = 4;
};

struct Ticket {
  std::uint64_t id = 0;
  std::string room;
  int shard = 0;
  bool create = false;
  RoomOptions options;  // for a create
  std::uint64_t expiresMs = 0;
};

struct Placement {
  Ticket ticket;
  std::string address;  // of the game server
};

class Directory {
 public:
  explicit Directory(std::uint64_t seed);

  // Game servers register at start-up; the index is their shard number.
  int addShard(std::string address);

  // Master side. A random room picks uniformly among visible, open rooms with a free seat
  // (seats promised but not yet taken count as taken).
  std::optional<Placement> placeRandom(std::uint64_t expiresMs);
  // Fails when the name is taken (by a room or by a create under way).
  std::optional<Placement> placeCreate(const std::string& name, RoomOptions options, std::uint64_t expiresMs);

  // Game-server side: takes a ticket meant for this shard (once).
  std::optional<Ticket> redeem(std::uint64_t ticket, int shard);
  // A room's state after each change; players 0 takes it out.
  void update(const std::string& room, RoomOptions options, std::uint32_t players);

  void expire(std::uint64_t nowMs);
  std::size_t roomCount() const;

 private:
  struct Entry {
    int shard = 0;
    RoomOptions options;
    std::uint32_t players = 0;
    std::uint32_t promised = 0;
  };
  void forget(const Ticket& t);
  std::uint64_t newTicketId();

  mutable std::mutex mutex_;
  std::mt19937_64 rng_;
  std::vector<std::string> shards_;
  std::map<std::string, Entry> rooms_;
  std::map<std::uint64_t, Ticket> tickets_;
};

}  // namespace party::rooms
