#include <algorithm>

#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/scene/Scene.h"
#include "platform/app/App.h"

namespace party {

namespace {

constexpr float kTick = 2.5f;
constexpr float kBlastHeight = 0.4f;
constexpr float kBotWait = 1.0f;

// Exploding tiles: every 2.5 s one explosion more than the time before, on tiles picked at
// random (a tile may be picked twice); each tick scores everyone still in.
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
    if (m.Livello5.Camera) m.Livello5.Camera->setActive(true);
  }

  // The number of explosions is not in the stream, but each tick gave a point to every slot still
  // in, and nothing else gives points here: a slot still in holds the number of ticks.
  void takeOver(Multiplayer& m) override {
    for (int slot = 1; slot <= 4; ++slot)
      if (!m.isOut(slot))
        m.Livello5.BombeAttivabili = std::max(m.Livello5.BombeAttivabili, state(m).PuntAttualiRound[Slot(slot)]);
  }

 private:
  static void tick(Multiplayer& m) {
    auto& lv = m.Livello5;
    state(m).TempoLivello = 0.0f;
    lv.BombeAttivabili += 1;
    m.survivorTick();
    if (!m.matchOwner() || lv.Mattonelle.empty()) return;
    for (int n = 0; n < lv.BombeAttivabili; ++n) {
      const int pick = m.app().random().range(0, static_cast<int>(lv.Mattonelle.size()) - 1);
      const Vec3 tile = lv.Mattonelle[static_cast<std::size_t>(pick)]->transform().position();
      m.spawnShared("EsplosioneFx", {tile.x, kBlastHeight, tile.z}, tilted());
    }
  }
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel5Rules() { return std::make_unique<Level5Rules>(); }

}  // namespace party
