#include "server/rooms/RedisDirectory.h"

#include <cassert>
#include <charconv>
#include <chrono>

#include <fmt/format.h>

#include "server/rooms/RedisScripts.h"
#include "server/rooms/SeatTicket.h"

namespace party::rooms {

using wire::ErrorCode;

namespace {
std::string flag(bool b) {
  return b ? "1" : "0";
}

// Callers pass the game server's address as shard, not its number. publish and syncHeld both build
// on this order of fields.
std::vector<std::string> roomArgs(const std::string& name, const std::string& shard, RoomOptions o,
                                  std::uint32_t players) {
  return {name, shard, flag(o.visible), flag(o.open), std::to_string(o.maxPlayers), std::to_string(players)};
}

std::string text(const redisReply* r) {
  // A null or non-string reply reads as empty text. The explicit length keeps any zero bytes
  // inside the value.
  return r && r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : std::string();
}

// {room, shard or create, visible, open, max, ...}.
RoomOptions optionsOf(const redisReply& r) {
  RoomOptions o{text(r.element[2]) == "1", text(r.element[3]) == "1", 4};
  const std::string max = text(r.element[4]);
  std::from_chars(max.data(), max.data() + max.size(), o.maxPlayers);
  return o;
}

std::uint64_t wallMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

bool placement(const RedisReply& r) {
  return r->type == REDIS_REPLY_ARRAY && r->elements == 6 && r->element[5]->type == REDIS_REPLY_INTEGER;
}

constexpr const char* kUnreachable = "the room directory is unreachable; no new rooms for now, try again shortly";
}  // namespace

RedisDirectory::RedisDirectory(RedisDirectoryOptions options)
    : options_(std::move(options)),
      // The master asks only while the worker finds Redis there, so it may retry at once.
      masterLink_(options_.address, options_.timeoutMs, 0),
      rng_(options_.seed),
      workerLink_(options_.address, options_.timeoutMs, 500) {
  assert(!options_.seatKey.empty() && "a shared directory signs its seat tickets with the room servers' key");
  node_ = fmt::format("{:016x}", rng_());
  beat();  // registered before the first player arrives, when Redis is there
  worker_ = std::thread([this] { run(); });
}

RedisDirectory::~RedisDirectory() {
  {
    std::lock_guard lock(jobsMutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  // With the worker joined, nothing else uses workerLink_.
  workerLink_.eval(scripts::retire, {node_});
}

void RedisDirectory::log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

int RedisDirectory::addShard(std::string address) {
  std::lock_guard lock(masterMutex_);
  shards_.push_back(std::move(address));
  mailboxes_.emplace_back();
  seen_.emplace_back();
  return static_cast<int>(shards_.size()) - 1;
}

Outcome<Placement> RedisDirectory::unavailable(const RedisLink& link) const {
  if (!link.error().empty()) log(fmt::format("directory: {}", link.error()));
  return Outcome<Placement>::refused(ErrorCode::Unavailable, kUnreachable);
}

// {room, shard, visible, open, max, now}: the promise made, and the ticket that takes it up.
Outcome<Placement> RedisDirectory::placed(const RedisReply& r, const std::string& id, bool create,
                                          std::uint64_t ttlMs) const {
  const auto now = static_cast<std::uint64_t>(r->element[5]->integer);
  const SeatClaims seat{id, text(r->element[0]), text(r->element[1]), create, optionsOf(*r), now + ttlMs};
  const Ticket t{signSeat(seat, options_.seatKey), seat.room, -1, create, seat.options, 0};
  return Outcome<Placement>::of(Placement{t, seat.address});
}

Outcome<Placement> RedisDirectory::placeRandom(std::uint64_t, std::uint64_t ttlMs) {
  std::lock_guard lock(masterMutex_);
  if (!available_) return Outcome<Placement>::refused(ErrorCode::Unavailable, kUnreachable);
  const std::string id = newSeatTicket();
  const RedisReply r =
      masterLink_.eval(scripts::placeRandom, {id, std::to_string(ttlMs), std::to_string(rng_() >> 33)});
  if (!r) return unavailable(masterLink_);
  if (!placement(r)) return Outcome<Placement>::refused(ErrorCode::NoRoomAvailable, "no open room with a free seat");
  return placed(r, id, false, ttlMs);
}

Outcome<Placement> RedisDirectory::placeNamed(const std::string& name, std::uint64_t, std::uint64_t ttlMs) {
  std::lock_guard lock(masterMutex_);
  if (!available_) return Outcome<Placement>::refused(ErrorCode::Unavailable, kUnreachable);
  const std::string id = newSeatTicket();
  const RedisReply r = masterLink_.eval(scripts::placeNamed, {name, id, std::to_string(ttlMs)});
  if (!r) return unavailable(masterLink_);
  if (placement(r)) return placed(r, id, false, ttlMs);
  if (r->type == REDIS_REPLY_INTEGER && r->integer == 2)
    return Outcome<Placement>::refused(ErrorCode::RoomClosed, "the room is closed");
  if (r->type == REDIS_REPLY_INTEGER && r->integer == 3)
    return Outcome<Placement>::refused(ErrorCode::RoomFull, "the room is full");
  return Outcome<Placement>::refused(ErrorCode::RoomGone, "no room has that name");
}

// Kept seats live in the game server that holds them: a player going back is sent there, closed
// room or not, and that game server decides.
Outcome<std::string> RedisDirectory::locate(const std::string& name) {
  std::lock_guard lock(masterMutex_);
  if (!available_) return Outcome<std::string>::refused(ErrorCode::Unavailable, kUnreachable);
  const RedisReply r = masterLink_.eval(scripts::locate, {name});
  if (!r) return Outcome<std::string>::refused(ErrorCode::Unavailable, unavailable(masterLink_).reason);
  if (r->type == REDIS_REPLY_STRING) return Outcome<std::string>::of(text(r.get()));
  return Outcome<std::string>::refused(ErrorCode::RoomGone, "the match is over: its room is gone");
}

// The least loaded of this process's game servers; ties go round, so a burst of creates spreads.
int RedisDirectory::pickShard() {
  // Expects masterMutex_ held and at least one shard, as the modulo below would otherwise divide
  // by zero.
  std::vector<std::uint32_t> load(shards_.size(), 0);
  {
    std::lock_guard lock(heldMutex_);
    for (const auto& [name, h] : held_) load[static_cast<std::size_t>(h.shard)] += h.players;
  }
  // With 3 shards, loads 5, 2, 2 and nextShard_ at 4, the scan starts at 1 and keeps it, because
  // only a strictly smaller load replaces the best. The next call starts at 2 and picks 2.
  const std::size_t start = nextShard_++ % shards_.size();
  std::size_t best = start;
  for (std::size_t k = 0; k < shards_.size(); ++k) {
    const std::size_t i = (start + k) % shards_.size();
    if (load[i] < load[best]) best = i;
  }
  return static_cast<int>(best);
}

Outcome<Placement> RedisDirectory::placeCreate(const std::string& name, RoomOptions o, std::uint64_t,
                                               std::uint64_t ttlMs) {
  std::lock_guard lock(masterMutex_);
  if (shards_.empty()) return Outcome<Placement>::refused(ErrorCode::Unavailable, "no game server is running");
  if (!available_) return Outcome<Placement>::refused(ErrorCode::Unavailable, kUnreachable);
  const int shard = pickShard();
  const std::string& address = shards_[static_cast<std::size_t>(shard)];
  const std::string id = newSeatTicket();
  const RedisReply r = masterLink_.eval(
      scripts::placeCreate,
      {name, id, std::to_string(ttlMs), address, node_, flag(o.visible), flag(o.open), std::to_string(o.maxPlayers)});
  if (!r || r->type != REDIS_REPLY_INTEGER || r->integer < 0) return unavailable(masterLink_);
  if (r->integer == 0) return Outcome<Placement>::refused(ErrorCode::NameTaken, "a room with that name exists");
  const SeatClaims seat{id, name, address, true, o, static_cast<std::uint64_t>(r->integer) + ttlMs};
  return Outcome<Placement>::of(Placement{Ticket{signSeat(seat, options_.seatKey), name, shard, true, o, 0}, address});
}

// The game server checks the ticket itself: a seat promised and not lapsed is its player's without
// asking Redis, and the room's next publication takes the promise out as it counts the player in.
void RedisDirectory::redeem(const std::string& ticket, int shard, Redeemed done) {
  const auto s = static_cast<std::size_t>(shard);
  const std::uint64_t now = wallMs();
  std::optional<SeatClaims> seat = verifySeat(ticket, options_.seatKey, now);
  // A ticket for another game server is not spent here: it stays good where it belongs.
  if (!seat || seat->address != shards_[s] || !seen_[s].first(seat->id, seat->untilMs + kLapsedTicketKeptMs, now))
    return answer(shard, Outcome<Ticket>::refused(ErrorCode::NotAllowed, ticketRefusal(ErrorCode::NotAllowed)), done);
  if (now > seat->untilMs)
    return post([this, seat = std::move(*seat), shard, done = std::move(done)](RedisLink& link) {
      seatLate(link, seat, shard, done);
    });
  {
    std::lock_guard lock(heldMutex_);
    Held& h = held_[seat->room];
    if (h.players + h.seating == 0) h.shard = shard, h.options = seat->options;
    ++h.seating;
    h.arrived.push_back(seat->id);
  }
  answer(shard, Outcome<Ticket>::of(Ticket{seat->id, seat->room, shard, seat->create, seat->options, 0}), done);
}

void RedisDirectory::flush() {
  std::promise<void> through;
  post([&through](RedisLink&) { through.set_value(); });
  through.get_future().wait();
}

// Redis decides: the seat or the name may have gone to another meanwhile. What it counts is the
// room's publication too, so the game server need not publish what Redis holds already.
void RedisDirectory::seatLate(RedisLink& link, const SeatClaims& seat, int shard, const Redeemed& done) {
  Outcome<Ticket> result = Outcome<Ticket>::refused(ErrorCode::Unavailable, kUnreachable);
  std::optional<long long> counted;  // the room's players in Redis, this one among them
  const RedisReply r =
      link.eval(scripts::late, {seat.id, seat.room, seat.address, node_, flag(seat.create), flag(seat.options.visible),
                                flag(seat.options.open), std::to_string(seat.options.maxPlayers)});
  if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 6 && r->element[5]->type == REDIS_REPLY_INTEGER) {
    result = Outcome<Ticket>::of(Ticket{seat.id, seat.room, shard, seat.create, seat.options, 0});
    counted = r->element[5]->integer;
  } else if (r) {
    const auto code = r->type == REDIS_REPLY_INTEGER ? static_cast<ErrorCode>(r->integer) : ErrorCode::NotAllowed;
    result = Outcome<Ticket>::refused(code, ticketRefusal(code));
  }
  if (result.value) {
    std::lock_guard lock(heldMutex_);
    Held& h = held_[seat.room];
    if (h.players + h.seating == 0) h.shard = shard, h.options = seat.options;
    ++h.seating;
    if (!h.inRedis.empty()) h.inRedis.back() = std::to_string(*counted);
  }
  answer(shard, std::move(result), done);
}

void RedisDirectory::answer(int shard, Outcome<Ticket> result, const Redeemed& done) {
  Mailbox& box = mailboxes_[static_cast<std::size_t>(shard)];
  std::lock_guard lock(box.mutex);
  box.results.push_back([this, done, result = std::move(result)] {
    // The game server publishes the room in done, with this player in or not: the seat stops
    // counting in the same step, so no publication sees it twice or not at all.
    std::lock_guard held(heldMutex_);
    done(result);
    if (!result.value) return;
    if (auto it = held_.find(result.value->room); it != held_.end() && it->second.seating > 0) --it->second.seating;
    republish(result.value->room);  // queued already, unless done left the room unpublished
  });
  box.any = true;
}

void RedisDirectory::deliver(int shard) {
  Mailbox& box = mailboxes_[static_cast<std::size_t>(shard)];
  // Spares the lock when nothing has come. A result that arrives just after this test is picked up
  // by the next call.
  if (!box.any) return;
  std::vector<std::function<void()>> results;
  {
    std::lock_guard lock(box.mutex);
    // Swapped out so the results run without the mailbox lock and the worker can add more
    // meanwhile.
    results.swap(box.results);
    box.any = false;
  }
  for (auto& r : results) r();
}

void RedisDirectory::update(const std::string& room, int shard, RoomOptions o, std::uint32_t players) {
  {
    std::lock_guard lock(heldMutex_);
    Held& h = held_[room];
    // Leaves seating alone: those seats belong to redemptions whose results have not finished
    // running.
    h.shard = shard, h.options = o, h.players = players;
  }
  republish(room);
}

// The rooms changed meanwhile go out together, in one call, as each is when the call is made; the
// first change waits a moment for others, so a busy directory makes few calls.
void RedisDirectory::republish(const std::string& room) {
  {
    std::lock_guard lock(heldMutex_);
    const bool queued = !publishing_.empty();
    publishing_.insert(room);
    if (queued) return;
  }
  post([this](RedisLink& link) { publishQueued(link); },
       std::chrono::steady_clock::now() + std::chrono::microseconds(options_.gatherUs));
}

// What Redis learns is each room's state when the change reaches it, not when it was made: a seat
// Redis has counted stays counted until the game server has published it.
void RedisDirectory::publishQueued(RedisLink& link) {
  std::vector<std::string> args{node_};
  std::vector<std::pair<std::string, std::vector<std::string>>> sent;
  {
    std::lock_guard lock(heldMutex_);
    for (const std::string& room : std::exchange(publishing_, {})) {
      const auto it = held_.find(room);
      if (it == held_.end()) continue;  // a later change said it all
      Held& h = it->second;
      std::vector<std::string> state =
          roomArgs(room, shards_[static_cast<std::size_t>(h.shard)], h.options, h.players + h.seating);
      if (state == h.inRedis && h.arrived.empty() && !lapsed_) continue;  // a late seat counted it already
      args.insert(args.end(), state.begin(), state.end());
      args.push_back(std::to_string(h.arrived.size()));
      args.insert(args.end(), h.arrived.begin(), h.arrived.end());
      h.arrived.clear();
      if (h.players + h.seating == 0) held_.erase(it);
      sent.emplace_back(room, std::move(state));
    }
  }
  if (sent.empty()) return;
  // The next registration mends a change that was lost: it publishes every room held.
  if (!link.eval(scripts::update, args)) {
    lapsed_ = true;
    return;
  }
  std::lock_guard lock(heldMutex_);
  for (auto& [room, state] : sent)
    if (const auto it = held_.find(room); it != held_.end()) it->second.inRedis = std::move(state);
}

void RedisDirectory::post(Job job, std::chrono::steady_clock::time_point notBefore) {
  {
    std::lock_guard lock(jobsMutex_);
    jobs_.push_back({std::move(job), notBefore});
  }
  wake_.notify_one();
}

// Jobs run in the order posted, each no sooner than its time; what is queued at the stop still runs.
void RedisDirectory::run() {
  using Clock = std::chrono::steady_clock;
  auto nextBeat = Clock::now() + std::chrono::milliseconds(options_.beatMs);
  std::unique_lock lock(jobsMutex_);
  const auto runFront = [&] {
    Job job = std::move(jobs_.front().job);
    jobs_.pop_front();
    lock.unlock();
    job(workerLink_);
    lock.lock();
  };
  while (!stopping_) {
    const auto now = Clock::now();
    if (now >= nextBeat) {  // first: however busy, the registration must not lapse
      lock.unlock();
      beat();
      lock.lock();
      nextBeat = Clock::now() + std::chrono::milliseconds(options_.beatMs);
    } else if (!jobs_.empty() && jobs_.front().notBefore <= now) {
      runFront();
    } else {
      wake_.wait_until(lock, jobs_.empty() ? nextBeat : std::min(nextBeat, jobs_.front().notBefore));
    }
  }
  while (!jobs_.empty()) runFront();
}

void RedisDirectory::beat() {
  const RedisReply r = workerLink_.eval(scripts::beat, {node_, std::to_string(options_.lapseMs)});
  // A reply of 1 is enough only when nothing has lapsed. In other cases the held rooms must be
  // sent again first, and if that fails the process counts as unregistered. lapsed_ starts true,
  // so the first beat syncs as well.
  const bool registered = r && r->type == REDIS_REPLY_INTEGER && ((!lapsed_ && r->integer == 1) || syncHeld());
  if (!registered) {
    // reported_ limits this to one line per outage.
    if (!reported_) log(fmt::format("directory: {}; refusing new rooms until it answers", workerLink_.error()));
    reported_ = true;
    available_ = false;
    lapsed_ = true;
    return;
  }
  // Tested before the flag is cleared, so only a return to registration is logged, not each beat.
  if (lapsed_) log(fmt::format("directory: registered as {}", node_));
  reported_ = false;
  lapsed_ = false;
  available_ = true;
}

// After a lapse Redis may hold stale rooms of ours, or none: tell it the whole truth.
bool RedisDirectory::syncHeld() {
  std::vector<std::string> args{node_};
  {
    std::lock_guard lock(heldMutex_);
    for (auto& [name, h] : held_) {
      h.inRedis.clear();  // the next publication of each goes through
      if (h.players + h.seating == 0) continue;
      const auto room = roomArgs(name, shards_[static_cast<std::size_t>(h.shard)], h.options, h.players + h.seating);
      args.insert(args.end(), room.begin(), room.end());
    }
  }
  return workerLink_.eval(scripts::sync, args) != nullptr;
}

}  // namespace party::rooms
