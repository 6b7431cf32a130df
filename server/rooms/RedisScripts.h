#pragma once
// The directory's changes on Redis, each one script, so each is one atomic step on the server
// however many processes race on it. Keys (prefix "party:"), each kind with a prefix of its own and
// the room name or id last, so that no room name, whatever it holds, can reach another's key:
//   room:NAME        hash shard, node, visible, open, max, players
//   seats:NAME       sorted set of promised ticket ids, scored by their expiry (Redis's clock, ms)
//   ticket:ID        hash room, shard, create, visible, open, max, until (its promise's end, ms);
//                    kept a while past it
//   open             set of the visible, open rooms not full of players (random-join candidates);
//                    an entry found stale on a random join is taken out
//   node:ID          a process's liveness, renewed by its heartbeat
//   held:ID          the rooms a process holds; nodes: every process known
//   user:NAME        hash room, seat, held: a verified identity's seat in a match under way
// Flags are "0"/"1". Every script takes its arguments in ARGV (no KEYS): one Redis, not a cluster.
#include <string>

namespace party::rooms::scripts {

// ARGV ticket, ttlMs, random -> nil, or {room, shard, visible, open, max}
extern const std::string placeRandom;
// ARGV name, ticket, ttlMs -> {room, shard, visible, open, max}, or 1 no such room, 2 closed, 3 full
extern const std::string placeNamed;
// ARGV name -> the shard holding the named room with players in it, closed or not; or 0
extern const std::string locate;
// ARGV name, ticket, ttlMs, shard, node, visible, open, max -> 1 placed, 0 name taken, -1 node
// not registered
extern const std::string placeCreate;
// ARGV ticket, shard, node -> {room, create, visible, open, max[, players]}, counting the seat as
// taken, with the room's players as Redis now counts them when it counted this one; or the
// wire::ErrorCode it is refused with (a lapsed ticket's room state, 7 never issued)
extern const std::string redeem;
// ARGV name, shard, node, visible, open, max, players -> 1 stored, 0 the name is another's
extern const std::string update;
// ARGV node, ttlMs -> 1 renewed, 0 registered afresh; takes out every lapsed process's rooms
extern const std::string beat;
// ARGV node: a process that stops takes its rooms out at once
extern const std::string retire;
// ARGV node, then name, shard, visible, open, max, players for each room held: the whole truth of
// one process after a lapse
extern const std::string sync;
// The seats of matches under way by verified identity (key user:NAME, hash room, seat, held).
// ARGV user, room, seat, held -> 1
extern const std::string seatUser;
// ARGV user, room -> 1; the identity's seat goes only if it is that room's
extern const std::string unseatUser;
// ARGV user -> {room, shard, seat, held} while the room has players, or 0
extern const std::string seatOf;

}  // namespace party::rooms::scripts
