/*
 * Wraps another directory, timing placements and redemptions and remembering this process's
 * occupied rooms. update() records an occupied room in held_ and passes the news on, while drain()
 * sets a flag and reports the held rooms again as closed. After that, update() passes rooms on as
 * closed and placeCreate() refuses new ones.
 */
#include "server/rooms/ServiceDirectory.h"

#include <chrono>

namespace party::rooms {

namespace {
constexpr const char* kRoundTrips = "party_rooms_directory_round_trip_seconds";
constexpr const char* kRoundTripsHelp = "Calls to the room directory, by operation, until answered.";

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

ServiceDirectory::ServiceDirectory(std::unique_ptr<Directory> inner, metrics::Registry* registry)
    : inner_(std::move(inner)), registry_(registry) {}

template <class Call>
auto ServiceDirectory::timed(const char* operation, Call call) {
  const auto start = std::chrono::steady_clock::now();
  // A refused outcome is timed like a successful one; an exception skips the measurement.
  auto result = call();
  if (registry_)
    registry_->histogram(kRoundTrips, kRoundTripsHelp, metrics::latencyBuckets(), {{"operation", operation}})
        .observe(secondsSince(start));
  return result;
}

Outcome<Placement> ServiceDirectory::placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) {
  return timed("place_random", [&] { return inner_->placeRandom(nowMs, ttlMs); });
}

Outcome<Placement> ServiceDirectory::placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                                 std::uint64_t ttlMs) {
  if (draining_)
    return Outcome<Placement>::refused(wire::ErrorCode::Unavailable,
                                       "this room server is shutting down; try again shortly");
  return timed("place_create", [&] { return inner_->placeCreate(name, options, nowMs, ttlMs); });
}

Outcome<Placement> ServiceDirectory::placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) {
  return timed("place_named", [&] { return inner_->placeNamed(name, nowMs, ttlMs); });
}

void ServiceDirectory::redeem(const std::string& ticket, int shard, Redeemed done) {
  if (!registry_) return inner_->redeem(ticket, shard, std::move(done));
  auto& trips =
      registry_->histogram(kRoundTrips, kRoundTripsHelp, metrics::latencyBuckets(), {{"operation", "redeem"}});
  // The answer comes through the callback, so the timing ends there and not when redeem() returns.
  // The callback holds a reference to the histogram, which must still exist when the answer
  // arrives.
  inner_->redeem(ticket, shard, [&trips, start = std::chrono::steady_clock::now(), done = std::move(done)](auto r) {
    trips.observe(secondsSince(start));
    done(std::move(r));
  });
}

void ServiceDirectory::update(const std::string& room, int shard, RoomOptions options, std::uint32_t players) {
  std::lock_guard lock(mutex_);
  if (players == 0)
    held_.erase(room);
  else
    held_[room] = Held{shard, options, players};
  // held_ keeps the options as given; only the copy passed on is closed. During a drain, an open
  // room with 3 players is reported as closed with 3.
  if (draining_) options.open = false;
  inner_->update(room, shard, options, players);
}

void ServiceDirectory::drain() {
  std::lock_guard lock(mutex_);
  // Set under the mutex: an update that came before is in held_ and closed below, and a later one
  // sees the flag. A second drain() returns here.
  if (draining_.exchange(true)) return;
  for (const auto& [room, h] : held_) {
    RoomOptions closed = h.options;
    closed.open = false;
    inner_->update(room, h.shard, closed, h.players);
  }
}

std::size_t ServiceDirectory::roomsInUse() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace party::rooms
