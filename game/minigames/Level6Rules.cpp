/*
 * Runs a survival round on breaking floors. The match owner advances TempoLivello each frame; once
 * it passes the tick length, the clock restarts and those still in are scored, then the texts and
 * the last-out rule follow. There is no time limit: the round ends when everyone is out. Between
 * matches, reset swaps in fresh floors.
 */
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "game/minigames/Levels.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr float kTick = 0.5f;
constexpr Vec3 kFloorsAt{0.0f, 0.0f, 0.5f};

// Hexagon floors that break away underfoot: everyone still in scores every half second.
class Level6Rules final : public LevelRules {
 public:
  explicit Level6Rules(Level6Parts& parts) : parts_(parts) {}

  void frame(Multiplayer& m) override {
    // Only the owner adds frame time; the check below runs on every client, on whatever value its
    // state holds.
    if (m.matchOwner()) state(m) = owner::tickTimerUp(state(m), m.app().time().deltaTime());
    if (state(m).TempoLivello > kTick) {
      // Restarts from zero, so the overshoot is dropped: a clock at 0.52 scores once and goes to
      // 0, not 0.02.
      state(m).TempoLivello = 0.0f;
      survivorTick(m);
    }
    scoreTexts(m);
    lastOutRule(m);
  }

  bool ended(const Multiplayer& m) const override { return everyoneOut(m); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  std::optional<float> roundSeconds() const override { return std::nullopt; }
  bool punches() const override { return false; }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Hexagon}; }
  void fallSeen(Multiplayer&, const Vec3& at) override {
    // Only x and z follow the fall; a fall at (3, -12, 5) shows its effect at (3, -8, 5).
    parts_.FxCaduta.spawn({at.x, -8.0f, at.z}, tilted());
  }
  void localFall(Multiplayer& m) override { spectate(m); }
  void spectate(Multiplayer&) override {
    if (parts_.Camera) parts_.Camera->setActive(true);
  }

  // The floors of the last match lost their touched tiles: a whole new copy stands in the level.
  void reset(Multiplayer& m) override {
    // Index 6 needs at least seven entries, and the entry itself may be unset.
    if (m.interface().Livelli.size() <= 6 || !m.interface().Livelli[6]) return;
    SceneObject& level = *m.interface().Livelli[6];
    level.setActive(true);
    if (SceneObject* old = m.scene().find("PianiDiGioco(Clone)")) m.scene().remove(*old);
    SceneObject* floors = parts_.PianiDiGioco.spawn(m.object().transform().position());
    parts_.PianiDiGiocoCreato = floors;
    if (floors) {
      floors->setParent(&level, true);
      // Set after parenting, because a local position is measured from the parent; this, not the
      // spawn position, decides where the floors stand.
      floors->transform().localPosition = kFloorsAt;
    }
    level.setActive(false);
  }
  void camerasOff() override { match::setActive(parts_.Camera, false); }

 private:
  Level6Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel6Rules(Level6Parts& parts) {
  return std::make_unique<Level6Rules>(parts);
}

}  // namespace party
