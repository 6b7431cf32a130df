#pragma once
// The directory as the room service runs it: every call to the shared directory timed for the
// monitoring, and a drain that stops offering this process's rooms while their matches finish.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "server/metrics/Registry.h"
#include "server/rooms/Directory.h"

namespace party::rooms {

class ServiceDirectory final : public Directory {
 public:
  // registry may be null: nothing is timed.
  ServiceDirectory(std::unique_ptr<Directory> inner, metrics::Registry* registry);

  // From now on no room of this process takes newcomers and no room is made here; the rooms keep
  // their players, and their matches go on.
  void drain();
  bool draining() const { return draining_; }
  // Rooms of this process with players in them.
  std::size_t roomsInUse() const;

  int addShard(std::string address) override { return inner_->addShard(std::move(address)); }
  Outcome<Placement> placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<Placement> placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                 std::uint64_t ttlMs) override;
  Outcome<Placement> placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<std::string> locate(const std::string& name) override { return inner_->locate(name); }
  Outcome<UserSeat> seatOf(const std::string& user) override { return inner_->seatOf(user); }
  void expire(std::uint64_t nowMs) override { inner_->expire(nowMs); }
  void redeem(const std::string& ticket, int shard, Redeemed done) override;
  void update(const std::string& room, int shard, RoomOptions options, std::uint32_t players) override;
  void seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) override {
    inner_->seatUser(user, room, seat, held);
  }
  void unseatUser(const std::string& user, const std::string& room) override { inner_->unseatUser(user, room); }
  void deliver(int shard) override { inner_->deliver(shard); }

 private:
  struct Held {
    int shard = 0;
    RoomOptions options;
    std::uint32_t players = 0;
  };
  template <class Call>
  auto timed(const char* operation, Call call);

  std::unique_ptr<Directory> inner_;
  metrics::Registry* registry_;
  std::atomic<bool> draining_{false};
  mutable std::mutex mutex_;  // held across the inner update, so a drain and an update keep their order
  std::map<std::string, Held> held_;
};

}  // namespace party::rooms
