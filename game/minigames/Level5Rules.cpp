#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/scene/Scene.h"
#include "platform/app/App.h"

namespace party {

namespace {

constexpr float kTick = 2.5f;
constexpr float kBlastHeight = 0.4f;
constexpr float kBotWait = 1.0f;
// The first ticks spare the tiles under and next to the spawn points, so nobody is blown up
// before taking a step; a neighbour is at most one tile (2.5 m) away on each axis.
constexpr int kSafeTicks = 2;
constexpr float kSafeReach = 3.0f;

// Exploding tiles: every 2.5 s one explosion more than the time before, on tiles picked at
// random (a tile may be picked twice), the first ticks away from the spawn points; each tick
// scores everyone still in.
class Level5Rules final : public LevelRules {
 public:
  void drawEnd(Multiplayer& m) override {
    if (m.matchOwner()) m.spawnShared("EsplosioneFx", openingSpot(m), Quat(1, 0, 0, 0));
  }

  void frame(Multiplayer& m) override {
    if (m.matchOwner()) state(m).TempoLivello += m.app().time().deltaTime();
    if (state(m).TempoLivello >= kTick) tick(m);
    m.scoreTexts();
    m.lastOutRule();
  }

  bool ended(const Multiplayer& m) const override { return m.everyoneOut(); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  std::optional<float> roundSeconds() const override { return std::nullopt; }
  BotPlan botPlan(const Multiplayer&) const override {
    return {.kind = BotPlan::Kind::Waiting, .hi = 8, .wait = kBotWait};
  }
  void spectate(Multiplayer& m) override {
    if (m.levelParts().Livello5.Camera) m.levelParts().Livello5.Camera->setActive(true);
  }

  // The number of explosions is not in the stream, but each tick gave a point to every slot still
  // in, and nothing else gives points here: a slot still in holds the number of ticks.
  void takeOver(Multiplayer& m) override {
    for (int slot = 1; slot <= 4; ++slot)
      if (!m.isOut(slot))
        m.levelParts().Livello5.BombeAttivabili =
            std::max(m.levelParts().Livello5.BombeAttivabili, state(m).PuntAttualiRound[Slot(slot)]);
  }

 private:
  static void tick(Multiplayer& m) {
    auto& lv = m.levelParts().Livello5;
    state(m).TempoLivello = 0.0f;
    lv.BombeAttivabili += 1;
    m.survivorTick();
    if (!m.matchOwner() || lv.Mattonelle.empty()) return;
    const std::vector<Vec3> tiles = candidates(m);
    for (int n = 0; n < lv.BombeAttivabili; ++n) {
      const int pick = m.app().random().range(0, static_cast<int>(tiles.size()) - 1);
      const Vec3 tile = tiles[static_cast<std::size_t>(pick)];
      m.spawnShared("EsplosioneFx", {tile.x, kBlastHeight, tile.z}, tilted());
    }
  }

  // The tiles this tick may pick: all of them, or in the first ticks those clear of every spawn.
  static std::vector<Vec3> candidates(Multiplayer& m) {
    const auto& lv = m.levelParts().Livello5;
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
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel5Rules() { return std::make_unique<Level5Rules>(); }

}  // namespace party
