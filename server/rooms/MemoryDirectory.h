/*
 * Declares a directory that keeps rooms, tickets and user seats in ordinary maps behind one mutex.
 * Shards are named by their index in shards_, and rooms and tickets refer to them by that number.
 * A room's seats in use are its players plus its promised count, and tickets_ holds the promises
 * not yet redeemed or expired.
 */
#pragma once
// The room directory of one process, in memory: the embedded default.
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "server/rooms/Directory.h"

namespace party::rooms {

class MemoryDirectory final : public Directory {
 public:
  explicit MemoryDirectory(std::uint64_t seed);

  int addShard(std::string address) override;
  Outcome<Placement> placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<Placement> placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                 std::uint64_t ttlMs) override;
  Outcome<Placement> placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<std::string> locate(const std::string& name) override;
  Outcome<UserSeat> seatOf(const std::string& user) override;
  void expire(std::uint64_t nowMs) override;
  void redeem(const std::string& ticket, int shard, Redeemed done) override;
  void update(const std::string& room, int shard, RoomOptions options, std::uint32_t players) override;
  void seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) override;
  void unseatUser(const std::string& user, const std::string& room) override;
  // Nothing to hand over: redeem calls done before it returns.
  void deliver(int) override {}

 private:
  // The room stays listed while either count is above zero; once both are zero, update or forget
  // removes it.
  struct Entry {
    int shard = 0;
    RoomOptions options;
    std::uint32_t players = 0;
    std::uint32_t promised = 0;
  };
  Outcome<Placement> promise(const std::string& name, Entry& room, std::uint64_t expiresMs);
  Outcome<Ticket> take(const std::string& ticket, int shard);
  Outcome<Ticket> seatLate(const Ticket& t);
  void forget(const Ticket& t);
  std::string newTicketId() const;

  mutable std::mutex mutex_;
  // Seeded by the constructor, so the same seed and calls repeat the same choices of room.
  std::mt19937_64 rng_;
  // Entries are only appended, so an index given out by addShard stays valid.
  std::vector<std::string> shards_;
  std::map<std::string, Entry> rooms_;
  std::map<std::string, Ticket> tickets_;
  std::map<std::string, UserSeat> users_;  // by identity
  std::map<std::string, Ticket> lapsed_;   // kept kLapsedTicketKeptMs past their expiry
};

}  // namespace party::rooms
