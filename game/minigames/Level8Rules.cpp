/*
 * Runs a survival round against walls sent at an interval. The owner counts the round time down
 * and the spawn clock up; when the spawn clock passes TempoSpawn, survivors are scored and the
 * owner sends a randomly picked wall. While time remains the last-out rule applies, and at zero
 * everyone is put out, which is what ends the round.
 */
#include "game/match/MatchScene.h"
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
  explicit Level8Rules(Level8Parts& parts) : parts_(parts) {}

  void drawEnd(Multiplayer& m) override {
    if (!m.matchOwner()) return;
    // One of each wall in the list is spawned at the opening spot, away from the place where play
    // spawns them.
    for (const std::string& wall : parts_.Muro) m.spawnShared(wall, openingSpot(m), Quat(1, 0, 0, 0));
  }

  void start(Multiplayer& m) override {
    if (parts_.Camera) parts_.Camera->setActive(true);
    if (m.matchOwner()) spawnWall(m);
  }

  void frame(Multiplayer& m) override {
    auto& lv = parts_;
    // The countdown inside may reach zero in this same frame; a wall due then is still scored and
    // sent before the check further down puts everyone out.
    if (state(m).TempoLivello > 0.0f) {
      if (m.matchOwner()) {
        const float dt = m.app().time().deltaTime();
        state(m) = owner::roundTimerDown(state(m), dt);
        state(m).Livello8.TempoSpawnOggetto += dt;
      }
      // Strictly: a tick exactly at the interval does not spawn.
      if (lv.TempoSpawn < state(m).Livello8.TempoSpawnOggetto) {
        // The overshoot is not carried over: with an interval of 2, a clock at 2.03 goes back to 0
        // and the next wall needs more than 2 again.
        state(m).Livello8.TempoSpawnOggetto = 0.0f;
        survivorTick(m);
        if (m.matchOwner()) spawnWall(m);
      }
      timerTexts(m);
    }
    // Tested afresh after the countdown, so the frame that uses up the time already takes this
    // branch.
    if (state(m).TempoLivello <= 0.0f)
      allOut(m);
    else
      lastOutRule(m);
  }

  bool ended(const Multiplayer& m) const override { return everyoneOut(m); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  BotPlan botPlan(const Multiplayer&) const override {
    return {.kind = BotPlan::Kind::Waiting, .hi = 7, .wait = kBotWait, .stopsAtWall = true};
  }
  void fallSeen(Multiplayer&, const Vec3& at) override {
    parts_.FxCaduta.spawn({at.x, -1.5f, 234.0f}, tilted());
  }
  // Its view comes with the fall itself.
  void localFall(Multiplayer&) override {
    if (parts_.Camera) parts_.Camera->setActive(true);
  }
  void clearMatch(Multiplayer& m) override { state(m).Livello8.MuroRandom = 0; }
  void camerasOff() override { match::setActive(parts_.Camera, false); }

 private:
  void spawnWall(Multiplayer& m) {
    auto& lv = parts_;
    // An empty list has no valid index: the range below would run from 0 to -1.
    if (lv.Muro.empty()) return;
    // The bounds are the first and last index, so three walls ask for 0 to 2. The pick is kept in
    // the match state, and clearMatch sets it back to 0.
    state(m).Livello8.MuroRandom = m.app().random().range(0, static_cast<int>(lv.Muro.size()) - 1);
    m.spawnShared(lv.Muro[static_cast<std::size_t>(state(m).Livello8.MuroRandom)],
                  lv.PosSpawnMuro->transform().position(), Quat(1, 0, 0, 0));
  }

  Level8Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel8Rules(Level8Parts& parts) {
  return std::make_unique<Level8Rules>(parts);
}

}  // namespace party
