/*
 * Judges each spawn request by looking its template name up in a table of the content's avatars
 * and bots. A name missing from the table falls to the hosted-room rule, a bot to the master's
 * rule and an avatar to the seat rule. A refusal is a text for the reason, and an empty optional
 * lets the spawn through. The policy holds nothing but the table and reads who is present from the
 * room at each call.
 */
#include "apps/wiring/AvatarSpawns.h"

#include <algorithm>
#include <unordered_map>

#include "content/objects/Avatars.h"
#include "content/objects/NetworkedObjects.h"
#include "server/rooms/Room.h"

namespace party::wiring {
namespace {

struct SeatTemplate {
  std::uint32_t seat = 0;
  bool bot = false;
};

// Every avatar and bot template the content registers, by name.
std::unordered_map<std::string, SeatTemplate> seatTemplates() {
  std::unordered_map<std::string, SeatTemplate> names;
  // Slots count from 1 and become the seat numbers compared with room.seatOf: slot 3 gives seat 3
  // to its bot and to each of its skins.
  for (int slot = 1; slot <= 4; ++slot) {
    const auto seat = static_cast<std::uint32_t>(slot);
    for (int skin = 0; skin < content::kSkins; ++skin) names[content::playerTemplate(slot, skin)] = {seat, false};
    names[content::botTemplate(slot)] = {seat, true};
  }
  return names;
}

class AvatarSpawns final : public rooms::SpawnPolicy {
 public:
  std::optional<std::string> refusal(const rooms::Room& room, std::uint32_t spawner,
                                     const wire::Spawn& spawn) const override {
    const SeatTemplate* wanted = find(spawn.templateName);
    if (!wanted) return sharedRefusal(room, spawner, spawn.templateName);
    if (wanted->bot) return botRefusal(room, spawner, wanted->seat);
    if (room.seatOf(spawner) != wanted->seat) return "that avatar is another seat's";
    // The bot test matters: without it a master owning a bot's object would be refused its own
    // avatar.
    if (live(room, [&](const rooms::CachedSpawn& s, const SeatTemplate& t) { return s.owner == spawner && !t.bot; }))
      return "your avatar is in the room already";
    return std::nullopt;
  }

 private:
  // In a hosted room the match's objects are the host's: a player brings its avatar and its punches.
  static std::optional<std::string> sharedRefusal(const rooms::Room& room, std::uint32_t spawner,
                                                  const std::string& name) {
    if (!room.hosted() || spawner == room.masterNumber() || name == content::kPunchTemplate) return std::nullopt;
    return "only the room's host spawns the match's objects";
  }

  std::optional<std::string> botRefusal(const rooms::Room& room, std::uint32_t spawner, std::uint32_t seat) const {
    if (spawner != room.masterNumber()) return "only the master client brings bots";
    const auto& members = room.members();
    // Looks at the members, not their avatars, so a player who has joined but not spawned yet
    // already keeps bots off the seat.
    if (std::any_of(members.begin(), members.end(),
                    [&](const rooms::Member& m) { return room.seatOf(m.number) == seat; }))
      return "that seat is a player's";
    if (live(room, [&](const rooms::CachedSpawn&, const SeatTemplate& t) { return t.bot && t.seat == seat; }))
      return "that seat's bot is in the room already";
    return std::nullopt;
  }

  const SeatTemplate* find(const std::string& name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
  }

  // Whether a live object of the room is an avatar or bot that matches.
  template <class Match>
  bool live(const rooms::Room& room, Match match) const {
    // Spawns outside the table are skipped, so match gets a real seat. Nothing is remembered
    // between calls: once an object leaves the room's list, its place is free again.
    for (const rooms::CachedSpawn& s : room.spawns())
      if (const SeatTemplate* t = find(s.spawn.templateName); t && match(s, *t)) return true;
    return false;
  }

  // Unchanged after construction, so the pointers find hands out stay valid as long as the policy.
  const std::unordered_map<std::string, SeatTemplate> templates_ = seatTemplates();
};

}  // namespace

std::shared_ptr<const rooms::SpawnPolicy> avatarSpawns() {
  return std::make_shared<const AvatarSpawns>();
}

}  // namespace party::wiring
