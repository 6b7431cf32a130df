#pragma once
// The directory's changes on Redis, each one script, so each is one atomic step on the server
// however many processes race on it. Keys (prefix "party:"), each kind with a prefix of its own and
// the room name or id last, so that no room name, whatever it holds, can reach another's key:
//   room:NAME        hash shard, node, visible, open, max, players
//   seats:NAME       sorted set of the ids of the seats promised, scored by their end (Redis's
//                    clock, ms); the room's game server takes an id out when its player arrives
//   open             set of the visible, open rooms not full of players (random-join candidates);
//                    an entry found stale on a random join is taken out
//   node:ID          a process's liveness, renewed by its heartbeat
//   held:ID          the rooms a process holds; nodes: every process known
//   user:NAME        hash room, seat, held: a verified identity's seat in a match under way
// Flags are "0"/"1". Every script takes its arguments in ARGV (no KEYS): one Redis, not a cluster.
#include <string>

namespace party::rooms::scripts {

// A placement's reply ends with Redis's time, from which the promise's end is counted.
// ARGV id, ttlMs, random -> nil, or {room, shard, visible, open, max, now}
extern const std::string placeRandom;
// ARGV name, id, ttlMs -> {room, shard, visible, open, max, now}, or 1 no such room, 2 closed, 3 full
extern const std::string placeNamed;
// ARGV name -> the shard holding the named room with players in it, closed or not; or 0
extern const std::string locate;
// ARGV name, id, ttlMs, shard, node, visible, open, max -> now placed, 0 name taken, -1 node not
// registered
extern const std::string placeCreate;
// A ticket whose promise lapsed before its player arrived, which seats it only where nobody took
// the seat or the name meanwhile. ARGV id, name, shard, node, create, visible, open, max ->
// {room, create, visible, open, max, players}, the seat counted among the room's players; or the
// wire::ErrorCode it is refused with
extern const std::string late;
// ARGV node, then for each room name, shard, visible, open, max, players, n and the n ids of the
// promises its arrived players took up -> 1; a room whose name is another's is left alone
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
