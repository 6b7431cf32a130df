#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "game/minigames/MissingObjects.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The crown: whoever holds it scores; the round lasts its 45 seconds.
class Level0Rules final : public LevelRules {
 public:
  explicit Level0Rules(Level0Parts& parts) : parts_(parts) {}

  void drawEnd(Multiplayer& m) override {
    if (!m.matchOwner()) return;
    m.spawnShared("FxCambioCorona", openingSpot(m), Quat(1, 0, 0, 0));
    m.spawnShared("Corona", m.object().transform().position(), eulerDegrees(0.0f, -180.0f, 0.0f));
  }

  // The crown spawned at the draw's end, unheld and bound to the four avatars, in its place.
  // A copy that has not arrived yet is bound later by the missing-object rule.
  void start(Multiplayer& m) override { bindCrown(m, parts_); }

  void frame(Multiplayer& m) override { timerRoutine(m); }
  void physicsStep(Multiplayer& m) override { replaceMissingCrown(m, parts_); }
  bool ended(const Multiplayer& m) const override { return timeIsOut(m); }
  BotPlan botPlan(const Multiplayer&) const override {
    return {.kind = BotPlan::Kind::Crown, .target = "Corona(Clone)"};
  }
  void clearRound(Multiplayer& m) override {
    if (parts_.Corona) m.scene().remove(*parts_.Corona);
    parts_.Corona.reset();
  }

 private:
  Level0Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel0Rules(Level0Parts& parts) {
  return std::make_unique<Level0Rules>(parts);
}

}  // namespace party
