#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The labyrinth: a slot is out once it reaches the finish; when the time runs out, all are.
class Level1Rules final : public LevelRules {
 public:
  void frame(Multiplayer& m) override {
    m.timerRoutine();
    if (state(m).TempoLivello <= 0.0f) m.allOut();
  }
  bool ended(const Multiplayer& m) const override { return m.everyoneOut(); }
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel1Rules() { return std::make_unique<Level1Rules>(); }

}  // namespace party
