#include <algorithm>

#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The labyrinth: a slot is out once it reaches the finish; when the time runs out, all are.
class Level1Rules final : public LevelRules {
 public:
  explicit Level1Rules(Level1Parts& parts) : parts_(parts) {}

  void frame(Multiplayer& m) override {
    timerRoutine(m);
    if (state(m).TempoLivello <= 0.0f) allOut(m);
  }
  bool ended(const Multiplayer& m) const override { return everyoneOut(m); }
  bool fallDropsOut() const override { return true; }
  bool punches() const override { return false; }

  // Each labyrinth has five waypoints of its own; without one drawn, a bot keeps the one it has.
  BotPlan botPlan(const Multiplayer& m) const override {
    const int lab = m.state().Livello1.LabRandom;
    if (lab < 0 || lab > 3) return {.kind = BotPlan::Kind::Crossing, .keepWaypoint = true};
    return {.kind = BotPlan::Kind::Crossing, .lo = 5 * lab, .hi = 5 * lab + 4};
  }

  void drawn(Multiplayer& m) override {
    const int variants = static_cast<int>(parts_.TipiLabirinti.size());
    state(m).Livello1.LabRandom = m.app().random().range(0, std::max(variants, 1) - 1);
  }
  void drawFrame(Multiplayer& m) override {
    match::setActive(match::at(parts_.TipiLabirinti, m.state().Livello1.LabRandom), true);
  }
  void spectate(Multiplayer& m) override {
    match::setActive(match::at(parts_.Camera, m.state().Livello1.LabRandom), true);
  }
  void reset(Multiplayer&) override {
    for (const Ref<SceneObject>& variant : parts_.TipiLabirinti) match::setActive(variant, false);
  }
  void clearMatch(Multiplayer& m) override { state(m).Livello1.LabRandom = 0; }
  void camerasOff() override {
    for (const Ref<SceneObject>& camera : parts_.Camera) match::setActive(camera, false);
  }

 private:
  Level1Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel1Rules(Level1Parts& parts) {
  return std::make_unique<Level1Rules>(parts);
}

}  // namespace party
