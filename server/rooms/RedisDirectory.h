#pragma once
// The room directory on Redis, shared by every room-server process of a deployment. The master's
// calls run on its thread against a connection of their own; the game servers' calls go to a
// worker thread, which also renews this process's registration, so no tick waits on Redis.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/rooms/Directory.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/RedisLink.h"
#include "server/rooms/SeenTickets.h"
#include "server/rooms/SignedSeats.h"

namespace party::rooms {

struct RedisDirectoryOptions {
  RedisAddress address;
  std::uint64_t seed = 1;
  int beatMs = 1000;    // how often the registration is renewed
  int lapseMs = 3000;   // a process not heard from for this long is gone, with its rooms
  int timeoutMs = 500;  // of one Redis call
  int gatherUs = 2000;  // how long a room's change waits for others to be published with it
  std::string seatKey;  // signs the seat tickets; the same in every process on this Redis (seatKeyFrom)
  LogSink log;          // called from the master's and the worker's threads
};

class RedisDirectory final : public Directory {
 public:
  explicit RedisDirectory(RedisDirectoryOptions options);
  ~RedisDirectory() override;

  int addShard(std::string address) override;
  Outcome<Placement> placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<Placement> placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                 std::uint64_t ttlMs) override;
  Outcome<Placement> placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) override;
  Outcome<std::string> locate(const std::string& name) override;
  Outcome<UserSeat> seatOf(const std::string& user) override;
  void expire(std::uint64_t) override {}  // Redis expires promises itself
  void redeem(const std::string& ticket, int shard, Redeemed done) override;
  void update(const std::string& room, int shard, RoomOptions options, std::uint32_t players) override;
  void deliver(int shard) override;
  void seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) override;
  void unseatUser(const std::string& user, const std::string& room) override;

  // Returns once the changes made before it have been sent to Redis (or failed to be).
  void flush();

  // Registered and answering: new rooms may be made.
  bool available() const { return available_; }
  const std::string& node() const { return node_; }

 private:
  struct Held {
    int shard = 0;
    RoomOptions options;
    std::uint32_t players = 0;         // as the game server last published
    std::uint32_t seating = 0;         // tickets redeemed, their players not yet published
    std::vector<std::string> arrived;  // the promises they took up, for the next publication
    // What Redis holds for the room as this process last wrote or counted it (empty: not known),
    // as roomArgs gives it: a publication of the same is left out.
    std::vector<std::string> inRedis;
  };
  struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> results;
    std::atomic<bool> any{false};
  };
  using Job = std::function<void(RedisLink&)>;

  struct Queued {
    Job job;
    std::chrono::steady_clock::time_point notBefore;
  };
  void post(Job job, std::chrono::steady_clock::time_point notBefore = {});
  void run();
  void beat();
  bool syncHeld();
  void republish(const std::string& room);
  void publishQueued(RedisLink& link);
  Outcome<Placement> unavailable(const RedisLink& link) const;
  Outcome<Placement> placed(const RedisReply& r, const std::string& id, bool create, std::uint64_t ttlMs) const;
  void seatLate(RedisLink& link, const SeatClaims& seat, int shard, const Redeemed& done);
  void answer(int shard, Outcome<Ticket> result, const Redeemed& done);
  int pickShard();
  void log(const std::string& line) const;

  RedisDirectoryOptions options_;
  std::string node_;
  std::vector<std::string> shards_;
  std::deque<Mailbox> mailboxes_;  // one per shard; a deque keeps them in place
  std::deque<SeenTickets> seen_;   // one per shard

  std::mutex masterMutex_;  // the master's link, ids and shard choice
  RedisLink masterLink_;
  std::mt19937_64 rng_;
  std::size_t nextShard_ = 0;

  std::recursive_mutex heldMutex_;    // a shard's redemption result runs under it, and publishes
  std::map<std::string, Held> held_;  // this process's rooms
  std::set<std::string> publishing_;  // rooms changed since the last publication began

  RedisLink workerLink_;
  std::mutex jobsMutex_;
  std::condition_variable wake_;
  std::deque<Queued> jobs_;
  bool stopping_ = false;
  // Worker thread only: not registered since start, or a change lost since; the loss told once.
  bool lapsed_ = true;
  bool reported_ = false;
  std::atomic<bool> available_{false};
  std::thread worker_;
};

}  // namespace party::rooms
