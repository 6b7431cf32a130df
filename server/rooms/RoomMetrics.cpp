/*
 * Feeds the room servers' counters and gauges into the metrics registry. Connections, refusals and
 * drops are counted as they happen. Room and player totals take two steps: each shard stores its
 * census in a slot of its own, and the callback given to the registry adds the slots up.
 */
#include "server/rooms/RoomMetrics.h"

#include <string>

namespace party::rooms {

using wire::DisconnectCause;
using wire::ErrorCode;

namespace {
constexpr const char* kRefusals = "party_rooms_refusals_total";
constexpr const char* kRefusalsHelp = "Connections and requests turned down, by cause.";
constexpr const char* kDrops = "party_rooms_drops_total";
constexpr const char* kDropsHelp = "Peers the server disconnected, by reason.";

std::string refusalCause(ErrorCode code) {
  switch (code) {
    case ErrorCode::NoRoomAvailable:
      return "no_room_available";
    case ErrorCode::NameTaken:
      return "name_taken";
    case ErrorCode::RoomFull:
      return "room_full";
    case ErrorCode::RoomClosed:
      return "room_closed";
    case ErrorCode::RoomGone:
      return "room_gone";
    case ErrorCode::InvalidArguments:
      return "invalid_arguments";
    case ErrorCode::NotAllowed:
      return "not_allowed";
    case ErrorCode::Unavailable:
      return "unavailable";
    case ErrorCode::SeatedElsewhere:
      return "seated_elsewhere";
  }
  // A code without a case above is still counted, under this label.
  return "other";
}

// Label values in snake case: "rate limit exceeded" becomes rate_limit_exceeded.
std::string reasonOf(DisconnectCause cause) {
  std::string out(wire::toString(cause));
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}
}  // namespace

RoomMetrics::RoomMetrics(metrics::Registry& registry, int shards)
    : registry_(registry),
      connections_(registry.counter("party_rooms_connections_total", "Connections accepted, master and game servers.")),
      peers_(registry.gauge("party_rooms_peers", "Connected peers, master and game servers.")),
      relay_(registry.histogram("party_rooms_tick_relay_seconds",
                                "Time a state-stream tick spent in the server, from arrival to sending on.",
                                metrics::latencyBuckets())) {
  // censusDue and census index these slots without a check, so a shard must lie between 0 and
  // shards - 1.
  for (int k = 0; k < shards; ++k) shards_->emplace_back();
  registry.gauge("party_rooms_hosted_matches", "Matches whose owner is a game this server runs.");
  // Asked for without an add, so both causes are registered before the first peer is turned away.
  for (const char* cause : {"server_full", "address_full"})
    registry.counter(kRefusals, kRefusalsHelp, {{"cause", cause}});
  // The callback shares ownership of the slots and doesn't capture this, so it can still read them
  // after this object is gone.
  registry.onRead(
      [&registry, shards = std::shared_ptr<const std::deque<Shard>>(shards_)] { refresh(registry, *shards); });
}

void RoomMetrics::connected() {
  connections_.add();
  peers_.add(1);
}

// Needs exactly one earlier connected() for the same peer, or the gauge drifts.
void RoomMetrics::disconnected() {
  peers_.add(-1);
}

void RoomMetrics::turnedAway(bool addressFull) {
  registry_.counter(kRefusals, kRefusalsHelp, {{"cause", addressFull ? "address_full" : "server_full"}}).add();
}

void RoomMetrics::refused(ErrorCode code) {
  registry_.counter(kRefusals, kRefusalsHelp, {{"cause", refusalCause(code)}}).add();
}

void RoomMetrics::dropped(DisconnectCause cause) {
  registry_.counter(kDrops, kDropsHelp, {{"reason", reasonOf(cause)}}).add();
}

// A true answer also starts the next wait, so the caller should go on to call census(). After a
// census at 1000, 1499 is refused and 1500 accepted.
bool RoomMetrics::censusDue(int shard, std::uint64_t nowMs) {
  auto& last = (*shards_)[static_cast<std::size_t>(shard)].lastMs;
  if (nowMs < last.load(std::memory_order_relaxed) + 500) return false;
  last.store(nowMs, std::memory_order_relaxed);
  return true;
}

void RoomMetrics::census(int shard, const RoomCensus& c) {
  Shard& s = (*shards_)[static_cast<std::size_t>(shard)];
  // The figures are stored one after another, so a refresh in between may mix old and new ones
  // until the next reading.
  s.open = c.open, s.closed = c.closed, s.players = c.players, s.bots = c.bots, s.hosted = c.hosted;
}

// Sums afresh and sets the gauges instead of adding to them, so repeated reads don't pile up:
// shards with 3 and 5 players give 8 each time.
void RoomMetrics::refresh(metrics::Registry& registry, const std::deque<Shard>& shards) {
  RoomCensus sum;
  for (const Shard& s : shards) {
    sum.open += s.open, sum.closed += s.closed;
    sum.players += s.players, sum.bots += s.bots, sum.hosted += s.hosted;
  }
  registry.gauge("party_rooms_rooms", "Rooms by state.", {{"state", "open"}}).set(sum.open);
  registry.gauge("party_rooms_rooms", "Rooms by state.", {{"state", "closed"}}).set(sum.closed);
  registry.gauge("party_rooms_players", "Players seated in rooms.").set(sum.players);
  registry.gauge("party_rooms_bots", "Bots playing in rooms.").set(sum.bots);
  registry.gauge("party_rooms_hosted_matches", "Matches whose owner is a game this server runs.").set(sum.hosted);
}

}  // namespace party::rooms
