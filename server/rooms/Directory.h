#pragma once
// The room directory the master and the game servers share: which rooms exist, on which game
// server, how full they are, and the seats the master has promised (tickets). Thread-safe: the
// master and each game server may run on their own thread. MemoryDirectory serves one process;
// RedisDirectory lets several processes share one lobby.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/wire/Wire.h"

namespace party::rooms {

struct RoomOptions {
  bool visible = true;
  bool open = true;
  std::uint32_t maxPlayers = 4;
};

struct Ticket {
  std::string id;
  std::string room;
  int shard = 0;
  bool create = false;
  RoomOptions options;  // for a create
  std::uint64_t expiresMs = 0;
};

inline constexpr std::uint64_t kLapsedTicketKeptMs = 30000;

struct Placement {
  Ticket ticket;
  std::string address;  // of the game server
};

// A seat in a match under way, by the verified identity that plays it: a signed-in player finds it
// from another device, and is not seated in a second room meanwhile.
struct UserSeat {
  std::string room;
  std::string address;  // of the game server holding the room
  std::uint32_t seat = 0;
  bool held = false;  // the player's line is down: the seat waits for it
};
inline constexpr const char* kNoSeat = "no match of yours is under way";

// A value, or the code and text a refused player is told.
template <class T>
struct Outcome {
  std::optional<T> value;
  wire::ErrorCode code{};
  std::string reason;
  static Outcome of(T v) { return {std::move(v), {}, {}}; }
  static Outcome refused(wire::ErrorCode c, std::string why) { return {std::nullopt, c, std::move(why)}; }
};

class Directory {
 public:
  virtual ~Directory() = default;

  // Game servers register at start-up; the index is their shard number in this process.
  virtual int addShard(std::string address) = 0;

  // Master side; may block briefly. A random room picks uniformly among visible, open rooms with
  // a free seat (seats promised but not yet taken count as taken).
  virtual Outcome<Placement> placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) = 0;
  // Refused when the name is taken (by a room or by a create under way).
  virtual Outcome<Placement> placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                         std::uint64_t ttlMs) = 0;
  // A seat in the named room, visible or not: refused when it is not there (RoomGone), closed
  // (RoomClosed) or has no free seat (RoomFull).
  virtual Outcome<Placement> placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) = 0;
  // The address of the game server holding the named room, closed or not: a player going back to
  // its kept seat is let in by that game server, not by a promise here.
  virtual Outcome<std::string> locate(const std::string& name) = 0;
  // The identity's seat, while its room still has players; refused (RoomGone) when there is none.
  virtual Outcome<UserSeat> seatOf(const std::string& user) = 0;
  // Drops promises that were never taken up; a few times a second.
  virtual void expire(std::uint64_t nowMs) = 0;

  // Game-server side; never blocks. Takes a ticket meant for this shard (once), which counts its
  // seat as taken; done runs on the shard's thread, inside redeem or from a later deliver().
  // A ticket that lapsed up to kLapsedTicketKeptMs ago still seats its player where a seat is
  // free, and is refused (RoomFull, RoomClosed, RoomGone) where none is: a player on a slow line
  // finishes its handshake late. Only a ticket never issued, or used already, is NotAllowed.
  using Redeemed = std::function<void(Outcome<Ticket>)>;
  virtual void redeem(const std::string& ticket, int shard, Redeemed done) = 0;
  // A room's state after each change; players 0 takes it out.
  virtual void update(const std::string& room, int shard, RoomOptions options, std::uint32_t players) = 0;
  // The identity's seat in this room, played or held; never blocks.
  virtual void seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) = 0;
  // The identity has no seat in this room any more (one it holds elsewhere stays).
  virtual void unseatUser(const std::string& user, const std::string& room) = 0;
  // Runs the results waiting for this shard; the game server calls it every update.
  virtual void deliver(int shard) = 0;
};

}  // namespace party::rooms
