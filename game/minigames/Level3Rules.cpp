/*
 * Runs the round in which items drop from above until the time is out. On the match owner each
 * frame lowers the round time, advances a separate drop clock, and draws and spawns the next item;
 * the other clients only refresh their texts from the state they hold. Items are cleared by name
 * at the end of the countdown and again at the results.
 */
#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "game/minigames/Levels.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr float kDrawFrom = 0.5f;
constexpr float kDropEvery = 1.25f;
constexpr float kDropHeight = 5.5f;
// The names the spawned copies bear in the scene, which the removal searches by; a kind missing
// from this list would stay behind.
constexpr std::array<const char*, 8> kFallingItems{"Teschio(Clone)", "Dinamite(Clone)", "Caramella(Clone)",
                                                   "Moneta(Clone)",  "Orologio(Clone)", "SaccaSoldi(Clone)",
                                                   "Trofeo(Clone)",  "Gemma(Clone)"};

// Falling items that add or take away points: one every 1.25 s, its kind and place drawn anew
// every frame from 0.5 s on, the last draw counting.
class Level3Rules final : public LevelRules {
 public:
  explicit Level3Rules(Level3Parts& parts) : parts_(parts) {}

  // One copy of each item out of sight, removed at "START".
  void drawEnd(Multiplayer& m) override {
    if (!m.matchOwner()) return;
    for (const std::string& item : parts_.OggettiDroppabili)
      m.spawnShared(item, openingSpot(m), Quat(1, 0, 0, 0));
  }

  void frame(Multiplayer& m) override {
    // With the time at zero nothing more drops, and the texts keep what they last showed.
    if (state(m).TempoLivello <= 0.0f) return;
    if (m.matchOwner()) drop(m);
    timerTexts(m);
  }

  bool ended(const Multiplayer& m) const override { return timeIsOut(m); }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Drops}; }
  void countdownEnd(Multiplayer& m) override { removeFallingItems(m); }
  void results(Multiplayer& m) override { removeFallingItems(m); }
  void clearMatch(Multiplayer&) override { parts_.OggettoRandom = 0; }

 private:
  // The first found of each falling item's copy.
  static void removeFallingItems(Multiplayer& m) {
    for (const char* name : kFallingItems)
      if (SceneObject* item = m.scene().find(name)) m.scene().remove(*item);
  }

  void drop(Multiplayer& m) {
    auto& lv = parts_;
    Random& random = m.app().random();
    const float dt = m.app().time().deltaTime();
    state(m) = owner::roundTimerDown(state(m), dt);
    lv.TempoSpawnOggetto += dt;
    // Drawing comes before dropping, so even one long frame that passes both marks drops a fresh
    // pick with an index inside the list. At 0.25 s a frame there are draws at 0.5, 0.75, 1.0 and
    // 1.25 s, and the fourth one falls.
    if (lv.TempoSpawnOggetto >= kDrawFrom && !lv.OggettiDroppabili.empty()) {
      lv.OggettoRandom = random.range(0, static_cast<int>(lv.OggettiDroppabili.size()) - 1);
      lv.Xrandom = random.range(lv.Xmin, lv.Xmax);
      lv.Zrandom = random.range(lv.Zmin, lv.Zmax);
      lv.PosizioneRandom = {lv.Xrandom, kDropHeight, lv.Zrandom};
    }
    if (lv.TempoSpawnOggetto >= kDropEvery) {
      // Restarts from zero, not from the remainder: a drop made at 1.3 s puts the next one at
      // least 1.25 s later.
      lv.TempoSpawnOggetto = 0.0f;
      if (!lv.OggettiDroppabili.empty())
        m.spawnShared(lv.OggettiDroppabili[static_cast<std::size_t>(lv.OggettoRandom)], lv.PosizioneRandom,
                      Quat(1, 0, 0, 0));
    }
  }

  // Held by reference, so the parts must outlive these rules.
  Level3Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel3Rules(Level3Parts& parts) {
  return std::make_unique<Level3Rules>(parts);
}

}  // namespace party
