#pragma once
#include <string>

#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class Multiplayer;
class HeldObject;
class LevelRules;
struct BotPlan;
struct Contact;

// A bot's brain: after every frame's updates it plays the way the level in play asks (its plan):
// where its agent goes and whether it shows running. Its first contact of a round switches it on; hexagon tiles
// and walls change its mind.
class Bot : public Component {
 public:
  Ref<NavAgent> AgenteNav;
  Ref<SceneObject> OggettoDaSeguire;
  Ref<Multiplayer> ManagerScript;
  bool RoundInCorso = false;
  bool PosRandom = false;
  bool Corona = false;
  bool Esagono = false;
  bool MuroToccato = false;
  float TempoAttuale = 0.0f;
  int RandomPos = 0;
  Ref<AnimationController> Animatore;
  // The crown's and the bomb's behaviours, read through their holder flags.
  Ref<Component> CoronaScript;
  Ref<Component> BombaScript;

  static constexpr float kEsitazioneBomba = 1.0f;
  static constexpr float kRaggioFuga = 10.0f;
  static constexpr float kAttesaLivello6 = 0.3f;
  static constexpr float kFuoriEsagoni = 0.2f;
  static constexpr float kDistanzaPalla = 2.5f;

  // A fall: the agent lets go, the bot is off until its next round and stops running.
  void stopForFall();
  // The round's end: a fall, and every choice and timer of the round forgotten.
  void resetForRound();

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnContactBegin(const Contact& contact) override;
  void OnContactEnd(const Contact& contact) override;

 private:
  int slot() const;
  const HeldObject* held(const Ref<Component>& script) const;
  bool ownEntry(const Ref<Component>& script) const;
  Vec3 position() const;
  float distanceToTarget() const;
  bool arrived() const;
  void setRunning(bool running);
  void goTo(const Vec3& destination);
  void followTarget();
  // Target <- the waypoint numbered RandomPos of the active level (none when it is missing).
  void targetWaypoint();
  void chooseWaypoint(int lo, int hi);
  void bindLevelTarget(const BotPlan& plan);

  void crownLevel(const BotPlan& plan);
  void crossingLevel(int lo, int hi);
  void dropsLevel();
  void bombLevel(const BotPlan& plan);
  void bombHolder();
  void bombRunner();
  void waitingLevel(int hi, float wait);
  void hexagonLevel();
  void ballLevel(const BotPlan& plan);
  void refugeLevel(const LevelRules& level);
};

}  // namespace party
