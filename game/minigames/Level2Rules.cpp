#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The paint level: tiles score for whoever painted them last; 45 seconds.
class Level2Rules final : public LevelRules {
 public:
  void frame(Multiplayer& m) override { m.timerRoutine(); }
  bool ended(const Multiplayer& m) const override { return m.timeIsOut(); }
  bool punches() const override { return false; }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Crossing, .lo = 0, .hi = 8}; }

  // Every tile unpainted again. Tiles are found only while the level is on.
  void reset(Multiplayer& m) override {
    if (m.interface().Livelli.size() <= 2 || !m.interface().Livelli[2]) return;
    m.interface().Livelli[2]->setActive(true);
    m.levelParts().Livello2.Caselle.clear();
    for (SceneObject* tile : m.scene().findAllWithTag("Cubo")) {
      m.levelParts().Livello2.Caselle.emplace_back(tile);
      if (auto* look = tile->getInChildren<MeshRenderer>()) look->material = m.levelParts().Livello2.CasellaNeutraMat;
    }
    m.interface().Livelli[2]->setActive(false);
  }
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel2Rules() {
  return std::make_unique<Level2Rules>();
}

}  // namespace party
