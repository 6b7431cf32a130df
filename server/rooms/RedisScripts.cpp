/*
 * Holds the Lua text of the directory's scripts, each made of a shared prelude of helpers and a
 * body of its own. A room counts for placement only while its process's liveness key exists.
 * Placements promise a seat in the room's sorted set, update and late turn promises into players,
 * and beat, retire and sync take out rooms whose process is gone or no longer holds them. The
 * prelude must stay above the scripts: strings in one source file are built in order, and each
 * script copies it.
 */
#include "server/rooms/RedisScripts.h"

namespace party::rooms::scripts {

namespace {
// For a missing key HMGET answers with false fields, so callers test r[1] as well as r. seatsTaken
// counts only scores above now: a promise ending exactly now takes no seat. publish writes nothing
// when another shard owns the name, deletes the room at 0 players, and otherwise keeps the open
// set in step: a visible, open room with max 4 is in it at 3 players and out of it at 4. reap
// checks the node field again because a name in the held set may have passed to another process
// since.
const std::string prelude = R"lua(
local P = 'party:'
-- Each kind of key has its own prefix and the name comes last, so no name reaches another's key.
local function roomKey(name) return P .. 'room:' .. name end
local function seatsKey(name) return P .. 'seats:' .. name end
local function heldKey(node) return P .. 'held:' .. node end
local function nowMs()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
local function alive(node)
  return redis.call('EXISTS', P .. 'node:' .. node) == 1
end
-- A room's fields, or nil when there is none or its key holds something else (left by a
-- process of another layout): that room is gone, and no other room fails with it.
local function roomFields(name, ...)
  local r = redis.pcall('HMGET', roomKey(name), ...)
  if r.err then return nil end
  return r
end
local function dropRoom(name)
  local r = roomFields(name, 'node')
  redis.call('DEL', roomKey(name), seatsKey(name))
  redis.call('SREM', P .. 'open', name)
  if r and r[1] then redis.call('SREM', heldKey(r[1]), name) end
end
local function reap(n)
  for _, name in ipairs(redis.call('SMEMBERS', heldKey(n))) do
    local r = roomFields(name, 'node')
    if r and r[1] == n then dropRoom(name) end
  end
  redis.call('DEL', P .. 'node:' .. n, heldKey(n))
  redis.call('SREM', P .. 'nodes', n)
end
-- Players in, and promises not lapsed; lapsed promises are cleared where seats are promised.
local function seatsTaken(name, players, now)
  return tonumber(players or 0) + redis.call('ZCOUNT', seatsKey(name), '(' .. now, '+inf')
end
local function promise(name, id, ttl, now)
  local seats = seatsKey(name)
  redis.call('ZREMRANGEBYSCORE', seats, '-inf', now)
  redis.call('ZADD', seats, now + ttl, id)
end
local function publish(name, shard, node, visible, open, max, players)
  local r = roomFields(name, 'shard')
  if not r then dropRoom(name) end
  local owner = r and r[1]
  if owner and owner ~= shard then return 0 end
  if tonumber(players) == 0 then
    if owner then dropRoom(name) end
    return 1
  end
  redis.call('HSET', roomKey(name), 'shard', shard, 'node', node, 'visible', visible, 'open', open, 'max', max,
             'players', players)
  redis.call('SADD', heldKey(node), name)
  if visible == '1' and open == '1' and tonumber(players) < tonumber(max) then
    redis.call('SADD', P .. 'open', name)
  else
    redis.call('SREM', P .. 'open', name)
  end
  return 1
end
)lua";
}  // namespace

// A room filled only by promises doesn't fit but stays in the open set, since a promise may lapse:
// with max 4, 3 players and 1 promise make 4, so it is passed over for now. In the full search the
// fits are sorted, so the choice follows from the names and ARGV[3] alone: with 3 fits and a
// random 7, 7 % 3 + 1 takes the second. Counting and promising in one script keeps two joins from
// both getting the last seat.
const std::string placeRandom = prelude + R"lua(
local now = nowMs()
-- The fields of a room that takes a player now, or nil; an entry whose room is gone, lapsed,
-- closed or hidden leaves the open set on the way.
local function fitting(name)
  local r = roomFields(name, 'node', 'shard', 'visible', 'open', 'max', 'players')
  if not r or not r[1] or not alive(r[1]) or r[3] ~= '1' or r[4] ~= '1' then
    redis.call('SREM', P .. 'open', name)
    return nil
  end
  if seatsTaken(name, r[6], now) >= tonumber(r[5]) then return nil end
  return r
end
-- Draws until a room fits: each draw is uniform over the open set, so the first that fits is
-- uniform over the rooms that fit, and a join costs a draw or two however many rooms there are.
local name, r
for _ = 1, 8 do
  name = redis.call('SRANDMEMBER', P .. 'open')
  if not name then return false end
  r = fitting(name)
  if r then break end
end
if not r then
  -- Most of the open rooms are full of promises: look through all of them.
  local fit = {}
  for _, n in ipairs(redis.call('SMEMBERS', P .. 'open')) do
    if fitting(n) then fit[#fit + 1] = n end
  end
  if #fit == 0 then return false end
  table.sort(fit)
  name = fit[tonumber(ARGV[3]) % #fit + 1]
  r = roomFields(name, 'node', 'shard', 'visible', 'open', 'max')
end
promise(name, ARGV[1], tonumber(ARGV[2]), now)
return {name, r[2], r[3], r[4], r[5], now}
)lua";

// The order of the checks decides the refusal: a room both closed and full answers 2. A room just
// created has 0 players until its creator arrives, so it answers 1 until then. Visibility isn't
// checked, so a hidden room can be joined by name.
const std::string placeNamed = prelude + R"lua(
local now = nowMs()
local r = roomFields(ARGV[1], 'node', 'shard', 'visible', 'open', 'max', 'players')
if not r or not r[1] or not alive(r[1]) or tonumber(r[6] or 0) == 0 then return 1 end
if r[4] ~= '1' then return 2 end
if seatsTaken(ARGV[1], r[6], now) >= tonumber(r[5]) then return 3 end
promise(ARGV[1], ARGV[2], tonumber(ARGV[3]), now)
return {ARGV[1], r[2], r[3], r[4], r[5], now}
)lua";

// The shard comes back as a string and absence as an integer, so shard "0" and no room differ by
// reply type.
const std::string locate = prelude + R"lua(
local r = roomFields(ARGV[1], 'node', 'shard', 'players')
if not r or not r[1] or not alive(r[1]) or tonumber(r[3] or 0) == 0 then return 0 end
return r[2]
)lua";

// The node is checked first because a room written for an unregistered process would count as gone
// at once. An existing room keeps its name only while its process lives and it has players or
// running promises, so a create whose player never came frees the name once its ttl is over. The
// new room isn't put in the open set; a publication with players does that.
const std::string placeCreate = prelude + R"lua(
local now = nowMs()
if not alive(ARGV[5]) then return -1 end
local r = roomFields(ARGV[1], 'node', 'players')
if not r or r[1] then
  if r and alive(r[1]) and seatsTaken(ARGV[1], r[2], now) > 0 then return 0 end
  -- held by nobody: a lapsed process's room, a create whose player never came, or a stray key
  dropRoom(ARGV[1])
end
redis.call('HSET', roomKey(ARGV[1]), 'shard', ARGV[4], 'node', ARGV[5], 'visible', ARGV[6], 'open', ARGV[7],
           'max', ARGV[8], 'players', 0)
redis.call('SADD', heldKey(ARGV[5]), ARGV[1])
promise(ARGV[1], ARGV[2], tonumber(ARGV[3]), now)
return now
)lua";

// The ticket's own id is taken out first, so it can't count against itself. A create may take over
// a name that nobody holds and starts it at 1 player. A join needs the room still on the ticket's
// shard with players in it: with max 4, 3 players and no promises it is let in, the count becomes
// 4 and the room leaves the open set. Counting the player here keeps the seat from being given
// away before the game server publishes.
const std::string late = prelude + R"lua(
local now = nowMs()
local name = ARGV[2]
redis.call('ZREM', seatsKey(name), ARGV[1])
local ticket = {name, ARGV[5], ARGV[6], ARGV[7], ARGV[8]}
local r = roomFields(name, 'shard', 'open', 'max', 'players', 'node')
if ARGV[5] == '1' then
  if r and r[5] and alive(r[5]) and seatsTaken(name, r[4], now) > 0 then return 2 end
  if not r or r[5] then dropRoom(name) end
  redis.call('HSET', roomKey(name), 'shard', ARGV[3], 'node', ARGV[4], 'visible', ARGV[6], 'open', ARGV[7],
             'max', ARGV[8], 'players', 1)
  redis.call('SADD', heldKey(ARGV[4]), name)
  ticket[6] = 1
  return ticket
end
if not r or r[1] ~= ARGV[3] or tonumber(r[4] or 0) == 0 then return 5 end
if r[2] ~= '1' then return 4 end
if seatsTaken(name, r[4], now) >= tonumber(r[3]) then return 3 end
local players = redis.call('HINCRBY', roomKey(name), 'players', 1)
if players >= tonumber(r[3]) then redis.call('SREM', P .. 'open', name) end
ticket[6] = players
return ticket
)lua";

// Each record is 7 fixed fields and then its ids: one at i = 2 with 2 ids has them at 9 and 10,
// and the next record starts at 11. Promises go out in the same step as the new player count comes
// in, so no other script counts an arrived player twice. ZREM is skipped for 0 ids, as it fails
// without a member.
const std::string update = prelude + R"lua(
local i = 2
while i <= #ARGV do
  local arrived = tonumber(ARGV[i + 6])
  if arrived > 0 then redis.call('ZREM', seatsKey(ARGV[i]), unpack(ARGV, i + 7, i + 6 + arrived)) end
  publish(ARGV[i], ARGV[i + 1], ARGV[1], ARGV[i + 2], ARGV[i + 3], ARGV[i + 4], ARGV[i + 5])
  i = i + 7 + arrived
end
return 1
)lua";

// SET with XX succeeds only on a key that still exists, so 0 means the registration had run out
// and other processes may have dropped this one's rooms. The key is written before the sweep, so a
// process doesn't reap itself.
const std::string beat = prelude + R"lua(
local key = P .. 'node:' .. ARGV[1]
local known = redis.call('SET', key, '1', 'PX', ARGV[2], 'XX')
if not known then redis.call('SET', key, '1', 'PX', ARGV[2]) end
redis.call('SADD', P .. 'nodes', ARGV[1])
for _, n in ipairs(redis.call('SMEMBERS', P .. 'nodes')) do
  if not alive(n) then reap(n) end
end
if known then return 1 end
return 0
)lua";

// Does at once what another process's beat would do after the liveness key ran out.
const std::string retire = prelude + R"lua(
reap(ARGV[1])
return 1
)lua";

// Rooms missing from the list are dropped only if they have players under this node: one with 0
// players is a create whose player may still be on the way, and one with another node has changed
// hands.
const std::string sync = prelude + R"lua(
local node = ARGV[1]
local held = {}
for i = 2, #ARGV, 6 do
  held[ARGV[i]] = true
  publish(ARGV[i], ARGV[i + 1], node, ARGV[i + 2], ARGV[i + 3], ARGV[i + 4], ARGV[i + 5])
end
for _, name in ipairs(redis.call('SMEMBERS', heldKey(node))) do
  local r = roomFields(name, 'node', 'players')
  if not held[name] and (not r or (r[1] == node and tonumber(r[2] or 0) > 0)) then dropRoom(name) end
end
return 1
)lua";

// user:NAME holds the identity's seat in a match under way: its room, seat and whether it is held.
const std::string seatUser = prelude + R"lua(
redis.call('DEL', P .. 'user:' .. ARGV[1])
redis.call('HSET', P .. 'user:' .. ARGV[1], 'room', ARGV[2], 'seat', ARGV[3], 'held', ARGV[4])
return 1
)lua";

// The room is compared first, so a late removal for an old room leaves a seat taken since in
// another. The type is checked because HGET gives false for a missing key, and indexing false
// would end the script.
const std::string unseatUser = prelude + R"lua(
local key = P .. 'user:' .. ARGV[1]
local r = redis.pcall('HGET', key, 'room')
if type(r) == 'table' and r.err then redis.call('DEL', key) return 1 end
if r == ARGV[2] then redis.call('DEL', key) end
return 1
)lua";

// The lookup also clears up: a seat whose room is gone or empty is deleted here.
const std::string seatOf = prelude + R"lua(
local key = P .. 'user:' .. ARGV[1]
local s = redis.pcall('HMGET', key, 'room', 'seat', 'held')
if s.err or not s[1] then return 0 end
local r = roomFields(s[1], 'node', 'shard', 'players')
-- its room gone without a word (its process stopped): nothing waits any more
if not r or not r[1] or not alive(r[1]) or tonumber(r[3] or 0) == 0 then
  redis.call('DEL', key)
  return 0
end
return {s[1], r[2], s[2] or '0', s[3] or '0'}
)lua";

}  // namespace party::rooms::scripts
