#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The ball: it scores for the slot whose base it last ran into; 45 seconds.
class Level7Rules final : public LevelRules {
 public:
  void start(Multiplayer& m) override {
    if (m.matchOwner())
      m.spawnShared("Palla", m.levelParts().Livello7.PosizionePalla->transform().position(),
                    m.object().transform().rotation());
  }
  void frame(Multiplayer& m) override { m.timerRoutine(); }
  bool guideNamesPunch() const override { return true; }
  bool ended(const Multiplayer& m) const override { return m.timeIsOut(); }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Ball, .target = "Palla(Clone)"}; }
  void roundEnd(Multiplayer& m) override {
    if (SceneObject* ball = m.scene().find("Palla(Clone)")) m.scene().remove(*ball);
  }
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel7Rules() {
  return std::make_unique<Level7Rules>();
}

}  // namespace party
