/*
 * Runs the bomb round on a fuse that is refilled each time it burns out. The owner draws the first
 * holder and spawns the bomb, contact then moves the holder flags inside the bomb's own component,
 * and at zero the owner reads those flags to decide who is out. A new holder is drawn from those
 * left, and this repeats until everyone is out.
 */
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Levels.h"
#include "game/minigames/MissingObjects.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr float kFuse = 15.0f;
// The bomb's own code places it at this same offset every frame; a different value here would make
// it jump after the start.
constexpr Vec3 kOnHead{0.0f, 2.2f, 0.0f};

// The bomb passed on by touch: every 15 s its holder is blown out, everyone else still in
// scores, and the last one left scores two more.
class Level4Rules final : public LevelRules {
 public:
  explicit Level4Rules(Level4Parts& parts) : parts_(parts) {}

  void drawEnd(Multiplayer& m) override {
    if (m.matchOwner()) m.spawnShared("EsplosioneBomba", openingSpot(m), Quat(1, 0, 0, 0));
  }

  void start(Multiplayer& m) override {
    auto& lv = parts_;
    if (m.matchOwner()) {
      state(m).Livello4.PgBomba = m.app().random().range(0, 3);
      m.spawnShared("Bomba", m.object().transform().position(), m.object().transform().rotation());
    }
    // This can come up empty where the shared copy has not arrived yet; the seating below then
    // does nothing.
    lv.Bomba = m.scene().find("Bomba(Clone)");
    lv.BombaScript = lv.Bomba ? lv.Bomba->get<Bomba>() : nullptr;
    seatOnFirstHolder(m);
  }

  void frame(Multiplayer& m) override {
    timerTexts(m);
    if (m.matchOwner()) state(m) = owner::roundTimerDown(state(m), m.app().time().deltaTime());
    if (state(m).TempoLivello > 0.0f) return;
    // Refilled on every client, before the blast, so one burnt-out fuse leads to one explosion;
    // the owner alone carries it out.
    state(m).TempoLivello = kFuse;
    if (m.matchOwner()) explode(m);
  }

  bool ended(const Multiplayer& m) const override { return everyoneOut(m); }
  bool fallDropsOut() const override { return true; }
  bool putsPlayersOut() const override { return true; }
  std::optional<float> roundSeconds() const override { return kFuse; }
  BotPlan botPlan(const Multiplayer&) const override { return {.kind = BotPlan::Kind::Bomb, .target = "Bomba(Clone)"}; }
  void spectate(Multiplayer&) override {
    if (parts_.Camera) parts_.Camera->setActive(true);
  }
  void physicsStep(Multiplayer& m) override { replaceMissingBomb(m, parts_, state(m)); }
  void clearRound(Multiplayer& m) override {
    if (parts_.Bomba) m.scene().remove(*parts_.Bomba);
    parts_.Bomba.reset();
  }
  void clearMatch(Multiplayer& m) override {
    state(m).Livello4.PgBomba = 0;
    parts_.BombaScript.reset();
  }
  void camerasOff() override { match::setActive(parts_.Camera, false); }

 private:
  // The first holder drawn by the owner (on the others, the value it sent last).
  void seatOnFirstHolder(Multiplayer& m) {
    auto& lv = parts_;
    const int k = state(m).Livello4.PgBomba;
    // PgBomba counts from 0 and slots from 1: a draw of 2 means the avatar in slot 3 and the flag
    // at index 2.
    if (k < 0 || k > 3 || !lv.Bomba || !m.avatarOf(k + 1)) return;
    lv.Bomba->setParent(m.avatarOf(k + 1).get(), true);
    lv.Bomba->transform().localPosition = kOnHead;
    // The other clients leave the flags alone and get them from the bomb's stream.
    if (m.matchOwner() && lv.BombaScript) lv.BombaScript->BombaPg[static_cast<std::size_t>(k)] = true;
  }

  void explode(Multiplayer& m) {
    auto& lv = parts_;
    if (!lv.BombaScript) return;
    // The blast takes the bomb's position before a new holder moves it.
    m.spawnShared("EsplosioneBomba", lv.Bomba->transform().position(), tilted());
    for (int slot = 1; slot <= 4; ++slot)
      if (lv.BombaScript->BombaPg[static_cast<std::size_t>(slot - 1)]) {
        m.setOut(slot);
        break;
      }
    // The old flag must go before the new draw, which only sets one: the lowest set slot counts,
    // so a leftover could hide the new holder.
    lv.BombaScript->BombaPg = {};
    // Needs the blown slot to be out already. If slot 2 has just left a full round, the draw is
    // among 1, 3 and 4; with one slot left no flag is set, and the bomb stays where it is.
    m.AssegnazioneNuovaBomba();
    // Comes after setOut, so that the holder just blown out is not among those still in.
    survivorTick(m);
    lv.BombaScript->Spostamento();
    lastOutRule(m);
  }

  Level4Parts& parts_;
};

}  // namespace

std::unique_ptr<LevelRules> makeLevel4Rules(Level4Parts& parts) {
  return std::make_unique<Level4Rules>(parts);
}

}  // namespace party
