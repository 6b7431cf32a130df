/*
 * Reads and writes the seat a user holds in a match under way. The read runs on the caller's
 * thread over the master's link, under masterMutex_, and waits for Redis. The two writes are
 * queued for the worker and don't wait, so a read may still see the state from before a write just
 * posted.
 */
#include <charconv>

#include "server/rooms/RedisDirectory.h"
#include "server/rooms/RedisScripts.h"

namespace party::rooms {

using wire::ErrorCode;

namespace {
std::string text(const redisReply* r) {
  return r && r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : std::string();
}
}  // namespace

Outcome<UserSeat> RedisDirectory::seatOf(const std::string& user) {
  std::lock_guard lock(masterMutex_);
  if (!available_) return Outcome<UserSeat>::refused(ErrorCode::Unavailable, "the room directory is unreachable");
  const RedisReply r = masterLink_.eval(scripts::seatOf, {user});
  if (!r) return Outcome<UserSeat>::refused(ErrorCode::Unavailable, "the room directory is unreachable");
  // The script answers the integer 0 for a user without a seat, so another shape of reply is a
  // refusal, not an outage.
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 4) return Outcome<UserSeat>::refused(ErrorCode::RoomGone, kNoSeat);
  std::uint32_t seat = 0;
  const std::string number = text(r->element[2]);
  // Text that is no number leaves seat at 0.
  std::from_chars(number.data(), number.data() + number.size(), seat);
  return Outcome<UserSeat>::of(UserSeat{text(r->element[0]), text(r->element[1]), seat, text(r->element[3]) == "1"});
}

// On the worker, in order with the room's own publications.
void RedisDirectory::seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) {
  // Captured by copy: the job runs after the caller's strings may be gone.
  post([user, room, seat, held](RedisLink& link) {
    link.eval(scripts::seatUser, {user, room, std::to_string(seat), held ? "1" : "0"});
  });
}

void RedisDirectory::unseatUser(const std::string& user, const std::string& room) {
  post([user, room](RedisLink& link) { link.eval(scripts::unseatUser, {user, room}); });
}

}  // namespace party::rooms
