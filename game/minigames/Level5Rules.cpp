#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "game/minigames/EsplosioneMattonella.h"
#include "game/minigames/Levels.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr float kTick = 2.5f;
constexpr float kBlastHeight = 0.4f;
// The first ticks spare the tiles under and next to the spawn points, so nobody is blown up
// before taking a step; a neighbour is at most one tile (2.5 m) away on each axis.
constexpr int kSafeTicks = 2;
constexpr float kSafeReach = 3.0f;
// A blast's volume reaches 0.95 m from its tile's centre and an avatar is 0.5 m round: a bot
// keeps a little more between them.
constexpr float kBlastReach = 1.6f;
// A player sees a mark a moment after it shows, and misses one now and then.
constexpr float kReaction = 0.3f;
constexpr std::uint32_t kMissedInEight = 1;
// A bot this close to a tile's centre (its agent stops 0.8 m short) is clear of its neighbours'
// blasts.
constexpr float kOnTile = 0.9f;

// Exploding tiles: every 2.5 s one explosion more than the time before, on tiles picked at
// random (a tile may be picked twice), the first ticks away from the spawn points; each tick
// scores everyone still in.
class Level5Rules final : public LevelRules {
 public:
  explicit Level5Rules(Level5Parts& parts) : parts_(parts) {}

  void drawEnd(Multiplayer& m) override {
    if (m.matchOwner()) m.spawnShared("EsplosioneFx", openingSpot(m), Quat(1, 0, 0, 0));
  }

  void frame(Multiplayer& m) override {
    if (m.matchOwner()) state(m) = owner::tickTimerUp(state(m), m.app().time().deltaTime());
    if (state(m).TempoLivello >= kTick) tick(m);
    scoreTexts(m);
    lastOutRule(m);
  }

  bool ended(const Multiplayer& m) const override { return everyoneOut(m); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  std::optional<float> roundSeconds() const override { return std::nullopt; }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Refuge}; }

  // As a player plays it: off a tile that is marked or blowing up, to the nearest one that is
  // not, and else onto the middle of its own tile, not astride two.
  std::optional<Vec3> botRefuge(const Multiplayer& m, int slot, const Vec3& at) const override {
    std::vector<Vec3> blasts;
    for (const SceneObject* b : m.scene().findAllWithTag("Esplosione"))
      if (seen(*b, slot)) blasts.push_back(b->transform().position());
    const auto threatened = [&blasts](const Vec3& p) {
      return std::any_of(blasts.begin(), blasts.end(), [&p](const Vec3& b) {
        return std::abs(p.x - b.x) < kBlastReach && std::abs(p.z - b.z) < kBlastReach;
      });
    };
    const auto flat = [&at](const Vec3& p) { return std::hypot(p.x - at.x, p.z - at.z); };
    std::optional<Vec3> nearest, nearestSafe;
    for (const Ref<SceneObject>& t : parts_.Mattonelle) {
      if (!t) continue;
      const Vec3 centre = t->transform().position();
      if (!nearest || flat(centre) < flat(*nearest)) nearest = centre;
      if (!threatened(centre) && (!nearestSafe || flat(centre) < flat(*nearestSafe))) nearestSafe = centre;
    }
    if (!nearest || (!threatened(at) && flat(*nearest) < kOnTile)) return std::nullopt;
    if (!nearestSafe) return std::nullopt;
    return Vec3(nearestSafe->x, at.y, nearestSafe->z);
  }
  void spectate(Multiplayer&) override {
    if (parts_.Camera) parts_.Camera->setActive(true);
  }

  // The number of explosions is not in the stream, but each tick gave a point to every slot still
  // in, and nothing else gives points here: a slot still in holds the number of ticks.
  void takeOver(Multiplayer& m) override {
    for (int slot = 1; slot <= 4; ++slot)
      if (!m.isOut(slot))
        parts_.BombeAttivabili =
            std::max(parts_.BombeAttivabili, state(m).PuntAttualiRound[Slot(slot)]);
  }
  void clearRound(Multiplayer&) override { parts_.BombeAttivabili = 0; }
  void clearMatch(Multiplayer&) override { parts_.BombeAttivabili = 0; }
  void camerasOff() override { match::setActive(parts_.Camera, false); }

 private:
  // Whether the bot in the slot has seen a blast's mark: each bot misses its own few, the same
  // ones every frame. A volume without its fuse counts as long shown.
  static bool seen(const SceneObject& volume, int slot) {
    const std::uint32_t pick = (volume.handle().index * 2654435761u + static_cast<std::uint32_t>(slot) * 40503u) >> 16;
    if (pick % 8 < kMissedInEight) return false;
    for (const SceneObject* o = &volume; o; o = o->parent())
      if (const auto* fuse = o->get<EsplosioneMattonella>()) return fuse->TempoAttuale >= kReaction;
    return true;
  }

  void tick(Multiplayer& m) {
    auto& lv = parts_;
    state(m).TempoLivello = 0.0f;
    lv.BombeAttivabili += 1;
    survivorTick(m);
    if (!m.matchOwner() || lv.Mattonelle.empty()) return;
    const std::vector<Vec3> tiles = candidates(m);
    for (int n = 0; n < lv.BombeAttivabili; ++n) {
      const int pick = m.app().random().range(0, static_cast<int>(tiles.size()) - 1);
      const Vec3 tile = tiles[static_cast<std::size_t>(pick)];
      m.spawnShared("EsplosioneFx", {tile.x, kBlastHeight, tile.z}, tilted());
    }
  }

  // The tiles this tick may pick: all of them, or in the first ticks those clear of every spawn.
  std::vector<Vec3> candidates(Multiplayer& m) {
    const auto& lv = parts_;
    std::vector<Vec3> spawns;
    if (lv.BombeAttivabili <= kSafeTicks && m.interface().Livelli.size() > 5 && m.interface().Livelli[5])
      for (int slot = 1; slot <= 4; ++slot)
        if (const SceneObject* s = m.interface().Livelli[5]->findChild("Spawn" + std::to_string(slot)))
          spawns.push_back(s->transform().position());
    std::vector<Vec3> all, clear;
    for (const Ref<SceneObject>& t : lv.Mattonelle) {
      const Vec3 at = t->transform().position();
      all.push_back(at);
      const bool near = std::any_of(spawns.begin(), spawns.end(), [&](const Vec3& s) {
        return std::abs(at.x - s.x) <= kSafeReach && std::abs(at.z - s.z) <= kSafeReach;
      });
      if (!near) clear.push_back(at);
    }
    return clear.empty() ? all : clear;
  }

  Level5Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel5Rules(Level5Parts& parts) {
  return std::make_unique<Level5Rules>(parts);
}

}  // namespace party
