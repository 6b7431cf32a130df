/*
 * Runs a timed round around one shared ball. The match owner spawns it at the start, the common
 * timer routine runs each frame, and the round is over when time is out. Removal goes by the
 * ball's scene name, the same name the bots are given as target.
 */
#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The ball: it scores for the slot whose base it last ran into; 45 seconds.
class Level7Rules final : public LevelRules {
 public:
  explicit Level7Rules(Level7Parts& parts) : parts_(parts) {}

  void start(Multiplayer& m) override {
    // Spawned by the owner alone; otherwise each client would add a shared ball of its own.
    if (m.matchOwner())
      m.spawnShared("Palla", parts_.PosizionePalla->transform().position(),
                    m.object().transform().rotation());
  }
  void frame(Multiplayer& m) override { timerRoutine(m); }
  bool guideNamesPunch() const override { return true; }
  bool ended(const Multiplayer& m) const override { return timeIsOut(m); }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Ball, .target = "Palla(Clone)"}; }
  void roundEnd(Multiplayer& m) override {
    if (SceneObject* ball = m.scene().find("Palla(Clone)")) m.scene().remove(*ball);
  }
  // Reuses the round's clean-up; with no ball left in the scene it does nothing.
  void reset(Multiplayer& m) override { roundEnd(m); }

 private:
  Level7Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel7Rules(Level7Parts& parts) {
  return std::make_unique<Level7Rules>(parts);
}

}  // namespace party
