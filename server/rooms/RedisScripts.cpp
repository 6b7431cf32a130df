/*
 * Builds the Lua scripts that keep rooms, promised seats and tickets in Redis. The place scripts
 * record a promise and a ticket, redeem turns them into a counted player, and update and sync
 * overwrite that count with the one passed in. beat and retire remove the rooms of processes that
 * lapsed or stop. The scripts start with prelude, which must stay defined above them, since these
 * strings are initialised in order.
 */
#include "server/rooms/RedisScripts.h"

#include "server/rooms/Directory.h"

namespace party::rooms::scripts {

namespace {
// Shared helpers. seatsTaken() first deletes promises that ended by now, then adds the rest to the
// players: 3 players and 1 live promise make 4. publish() fills the open set by players without
// counting promises, so a room listed there can still be full. reap() compares the room's node
// before dropping it, because the name may have passed to another process. Tickets outlive their
// promise by KEPT, so redeem can tell lapsed from unknown.
const std::string prelude = "local KEPT = " + std::to_string(kLapsedTicketKeptMs) + R"lua(
local P = 'party:'
local function nowMs()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
local function alive(node)
  return redis.call('EXISTS', P .. 'node:' .. node) == 1
end
local function dropRoom(name)
  local k = P .. 'room:' .. name
  local node = redis.call('HGET', k, 'node')
  redis.call('DEL', k, k .. ':seats')
  redis.call('SREM', P .. 'open', name)
  if node then redis.call('SREM', P .. 'node:' .. node .. ':rooms', name) end
end
local function reap(n)
  for _, name in ipairs(redis.call('SMEMBERS', P .. 'node:' .. n .. ':rooms')) do
    if redis.call('HGET', P .. 'room:' .. name, 'node') == n then dropRoom(name) end
  end
  redis.call('DEL', P .. 'node:' .. n, P .. 'node:' .. n .. ':rooms')
  redis.call('SREM', P .. 'nodes', n)
end
local function seatsTaken(k, now)
  redis.call('ZREMRANGEBYSCORE', k .. ':seats', '-inf', now)
  return tonumber(redis.call('HGET', k, 'players') or 0) + redis.call('ZCARD', k .. ':seats')
end
local function promise(name, shard, create, visible, open, max, ticket, ttl, now)
  redis.call('ZADD', P .. 'room:' .. name .. ':seats', now + ttl, ticket)
  local tk = P .. 'ticket:' .. ticket
  redis.call('HSET', tk, 'room', name, 'shard', shard, 'create', create, 'visible', visible, 'open', open, 'max', max,
             'until', now + ttl)
  redis.call('PEXPIRE', tk, ttl + KEPT)
end
local function publish(name, shard, node, visible, open, max, players)
  local k = P .. 'room:' .. name
  local owner = redis.call('HGET', k, 'shard')
  if owner and owner ~= shard then return 0 end
  if tonumber(players) == 0 then
    if owner then dropRoom(name) end
    return 1
  end
  redis.call('HSET', k, 'shard', shard, 'node', node, 'visible', visible, 'open', open, 'max', max, 'players', players)
  redis.call('SADD', P .. 'node:' .. node .. ':rooms', name)
  if visible == '1' and open == '1' and tonumber(players) < tonumber(max) then
    redis.call('SADD', P .. 'open', name)
  else
    redis.call('SREM', P .. 'open', name)
  end
  return 1
end
)lua";
}  // namespace

// The open set may list full rooms or lapsed processes' rooms, so fitting() tests each candidate
// again. Names are sorted because Redis returns sets in no fixed order; with 3 fitting rooms and a
// random number of 7, 7 % 3 + 1 picks the second.
const std::string placeRandom = prelude + R"lua(
local now = nowMs()
local function fitting(names)
  local fit = {}
  for _, name in ipairs(names) do
    local k = P .. 'room:' .. name
    local r = redis.call('HMGET', k, 'node', 'max')
    if r[1] and alive(r[1]) and seatsTaken(k, now) < tonumber(r[2]) then fit[#fit + 1] = name end
  end
  table.sort(fit)
  return fit
end
-- A random sample first: every fitting room is as likely to be in it, so the choice stays uniform,
-- and a join costs the same however many rooms there are. All of them only when none in it fits.
local fit = fitting(redis.call('SRANDMEMBER', P .. 'open', 16))
if #fit == 0 then fit = fitting(redis.call('SMEMBERS', P .. 'open')) end
if #fit == 0 then return false end
local name = fit[tonumber(ARGV[3]) % #fit + 1]
local r = redis.call('HMGET', P .. 'room:' .. name, 'shard', 'visible', 'open', 'max')
promise(name, r[1], '0', r[2], r[3], r[4], ARGV[1], tonumber(ARGV[2]), now)
return {name, r[1], r[2], r[3], r[4]}
)lua";

// visible is not tested, so a hidden room can be joined by name. A room with 0 players counts as
// missing: its creator has yet to arrive.
const std::string placeNamed = prelude + R"lua(
local now = nowMs()
local k = P .. 'room:' .. ARGV[1]
local r = redis.call('HMGET', k, 'node', 'shard', 'visible', 'open', 'max', 'players')
if not r[1] or not alive(r[1]) or tonumber(r[6] or 0) == 0 then return 1 end
if r[4] ~= '1' then return 2 end
if seatsTaken(k, now) >= tonumber(r[5]) then return 3 end
promise(ARGV[1], r[2], '0', r[3], r[4], r[5], ARGV[2], tonumber(ARGV[3]), now)
return {ARGV[1], r[2], r[3], r[4], r[5]}
)lua";

// The room starts with 0 players and is held by the creator's promise alone; once that ends,
// seatsTaken() gives 0 and another create may take the name. publish() is what later lists it in
// the open set.
const std::string placeCreate = prelude + R"lua(
local now = nowMs()
if not alive(ARGV[5]) then return -1 end
local k = P .. 'room:' .. ARGV[1]
local node = redis.call('HGET', k, 'node')
if node then
  if alive(node) and seatsTaken(k, now) > 0 then return 0 end
  -- held by nobody: a lapsed process's room, or a create whose player never came
  dropRoom(ARGV[1])
end
redis.call('HSET', k, 'shard', ARGV[4], 'node', ARGV[5], 'visible', ARGV[6], 'open', ARGV[7], 'max', ARGV[8],
           'players', 0)
redis.call('SADD', P .. 'node:' .. ARGV[5] .. ':rooms', ARGV[1])
promise(ARGV[1], ARGV[4], '1', ARGV[6], ARGV[7], ARGV[8], ARGV[2], tonumber(ARGV[3]), now)
return 1
)lua";

// A ticket shown to the wrong shard is left intact; otherwise it is deleted before the checks, so
// even a refused one is spent. An expired promise still counts if no seatsTaken() call has purged
// it. The shard test before HINCRBY keeps a dropped room from coming back as a hash with just
// players. A lapsed join needs a free seat: with max 4, 3 taken passes and 4 is refused.
const std::string redeem = prelude + R"lua(
local tk = P .. 'ticket:' .. ARGV[1]
local t = redis.call('HMGET', tk, 'room', 'shard', 'create', 'visible', 'open', 'max', 'until')
if not t[1] or t[2] ~= ARGV[2] then return 7 end
redis.call('DEL', tk)
local k = P .. 'room:' .. t[1]
local ticket = {t[1], t[3], t[4], t[5], t[6]}
local now = nowMs()
local promised = redis.call('ZREM', k .. ':seats', ARGV[1]) == 1
-- A ticket from a process that kept no end lives only as long as its promise: never lapsed.
if promised or now <= tonumber(t[7] or now) then
  if promised and redis.call('HGET', k, 'shard') == ARGV[2] then redis.call('HINCRBY', k, 'players', 1) end
  return ticket  -- the game server finds out if the room is gone
end
-- Lapsed: honoured where nobody has taken its seat, or its room's name, meanwhile.
local r = redis.call('HMGET', k, 'shard', 'open', 'max', 'players', 'node')
if t[3] == '1' then
  if r[5] and alive(r[5]) and seatsTaken(k, now) > 0 then return 2 end
  if r[5] then dropRoom(t[1]) end
  redis.call('HSET', k, 'shard', ARGV[2], 'node', ARGV[3], 'visible', t[4], 'open', t[5], 'max', t[6], 'players', 1)
  redis.call('SADD', P .. 'node:' .. ARGV[3] .. ':rooms', t[1])
  return ticket
end
if r[1] ~= ARGV[2] or tonumber(r[4] or 0) == 0 then return 5 end
if r[2] ~= '1' then return 4 end
if seatsTaken(k, now) >= tonumber(r[3]) then return 3 end
redis.call('HINCRBY', k, 'players', 1)
return ticket
)lua";

// players replaces the stored count, redeem's increments included; 0 removes the room and its
// promises.
const std::string update = prelude + R"lua(
return publish(ARGV[1], ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7])
)lua";

// SET with XX succeeds only while the key exists, so 0 tells a process that it is new or had
// lapsed and may have lost its rooms. Its own key is set before the loop, or it would reap itself.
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

const std::string retire = prelude + R"lua(
reap(ARGV[1])
return 1
)lua";

// Rooms come six arguments at a time from index 2, so the second starts at 8. publish() skips a
// name another shard took meanwhile. Unreported rooms with 0 players are kept, as their creator
// may be on the way.
const std::string sync = prelude + R"lua(
local node = ARGV[1]
local held = {}
for i = 2, #ARGV, 6 do
  held[ARGV[i]] = true
  publish(ARGV[i], ARGV[i + 1], node, ARGV[i + 2], ARGV[i + 3], ARGV[i + 4], ARGV[i + 5])
end
for _, name in ipairs(redis.call('SMEMBERS', P .. 'node:' .. node .. ':rooms')) do
  local k = P .. 'room:' .. name
  local r = redis.call('HMGET', k, 'node', 'players')
  if not held[name] and r[1] == node and tonumber(r[2] or 0) > 0 then dropRoom(name) end
end
return 1
)lua";

}  // namespace party::rooms::scripts
