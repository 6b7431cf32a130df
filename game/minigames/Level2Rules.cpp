#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

// The paint level: tiles score for whoever painted them last; 45 seconds.
class Level2Rules final : public LevelRules {
 public:
  explicit Level2Rules(Level2Parts& parts) : parts_(parts) {}

  void frame(Multiplayer& m) override { timerRoutine(m); }
  bool ended(const Multiplayer& m) const override { return timeIsOut(m); }
  bool punches() const override { return false; }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Crossing, .lo = 0, .hi = 8}; }

  // Every tile unpainted again. Tiles are found only while the level is on.
  void reset(Multiplayer& m) override {
    if (m.interface().Livelli.size() <= 2 || !m.interface().Livelli[2]) return;
    m.interface().Livelli[2]->setActive(true);
    parts_.Caselle.clear();
    for (SceneObject* tile : m.scene().findAllWithTag("Cubo")) {
      parts_.Caselle.emplace_back(tile);
      if (auto* look = tile->getInChildren<MeshRenderer>()) look->material = parts_.CasellaNeutraMat;
    }
    m.interface().Livelli[2]->setActive(false);
  }

 private:
  Level2Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel2Rules(Level2Parts& parts) {
  return std::make_unique<Level2Rules>(parts);
}

}  // namespace party
