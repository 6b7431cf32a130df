#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "game/minigames/Levels.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr float kBotWait = 3.0f;

// Walls sweeping the floor: each new wall scores everyone still in; when the 45 s run out,
// everyone is out.
class Level8Rules final : public LevelRules {
 public:
  void drawEnd(Multiplayer& m) override {
    if (!m.matchOwner()) return;
    for (const std::string& wall : m.levelParts().Livello8.Muro) m.spawnShared(wall, openingSpot(m), Quat(1, 0, 0, 0));
  }

  void start(Multiplayer& m) override {
    if (m.levelParts().Livello8.Camera) m.levelParts().Livello8.Camera->setActive(true);
    if (m.matchOwner()) spawnWall(m);
  }

  void frame(Multiplayer& m) override {
    auto& lv = m.levelParts().Livello8;
    if (state(m).TempoLivello > 0.0f) {
      if (m.matchOwner()) {
        const float dt = m.app().time().deltaTime();
        state(m) = owner::roundTimerDown(state(m), dt);
        state(m).Livello8.TempoSpawnOggetto += dt;
      }
      // Strictly: a tick exactly at the interval does not spawn.
      if (lv.TempoSpawn < state(m).Livello8.TempoSpawnOggetto) {
        state(m).Livello8.TempoSpawnOggetto = 0.0f;
        m.survivorTick();
        if (m.matchOwner()) spawnWall(m);
      }
      m.timerTexts();
    }
    if (state(m).TempoLivello <= 0.0f)
      m.allOut();
    else
      m.lastOutRule();
  }

  bool ended(const Multiplayer& m) const override { return m.everyoneOut(); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  BotPlan botPlan(const Multiplayer&) const override {
    return {.kind = BotPlan::Kind::Waiting, .hi = 7, .wait = kBotWait, .stopsAtWall = true};
  }
  void fallSeen(Multiplayer& m, const Vec3& at) override {
    m.levelParts().Livello8.FxCaduta.spawn({at.x, -1.5f, 234.0f}, tilted());
  }
  // Its view comes with the fall itself.
  void localFall(Multiplayer& m) override {
    if (m.levelParts().Livello8.Camera) m.levelParts().Livello8.Camera->setActive(true);
  }

 private:
  static void spawnWall(Multiplayer& m) {
    auto& lv = m.levelParts().Livello8;
    if (lv.Muro.empty()) return;
    state(m).Livello8.MuroRandom = m.app().random().range(0, static_cast<int>(lv.Muro.size()) - 1);
    m.spawnShared(lv.Muro[static_cast<std::size_t>(state(m).Livello8.MuroRandom)],
                  lv.PosSpawnMuro->transform().position(), Quat(1, 0, 0, 0));
  }
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel8Rules() {
  return std::make_unique<Level8Rules>();
}

}  // namespace party
