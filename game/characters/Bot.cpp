/*
 * Turns the active level's plan into a navigation destination and a running animation, anew each
 * frame. A contact arms the bot, then OnAfterFrame hands control to one routine per kind of plan.
 * The routines share their state: PosRandom says a choice is being carried out, RandomPos holds
 * its number, TempoAttuale times pauses and OggettoDaSeguire is the object that distances are
 * measured to. The agent only receives a position, so a routine that changes the target must also
 * call followTarget to move.
 */
#include "game/characters/Bot.h"

#include <glm/geometric.hpp>

#include "game/characters/HeldObject.h"
#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

bool hexagonTag(const std::string& tag) {
  return tag == "Esa1" || tag == "Esa2" || tag == "Esa3" || tag == "Esa4";
}

// Waypoints 4k..4k+3 lie on the hexagon floor of band k, counted from the top; below the lowest
// band there is none (-1).
int hexagonBand(float y) {
  // The bounds are strict, so a height of exactly 3 belongs to band 1. At 1.5 the band is 1, whose
  // waypoints are 4 to 7.
  if (y > 3.0f) return 0;
  if (y > 0.0f) return 1;
  if (y > -3.0f) return 2;
  if (y > -6.0f) return 3;
  return -1;
}

bool fallen(const Multiplayer& m, int slot) {
  return slot >= 1 && slot <= 4 && m.isOut(slot);
}

}  // namespace

void Bot::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
  Animatore = object().get<AnimationController>();
  if (!AgenteNav) AgenteNav = object().get<NavAgent>();
}

// Only the length and the last character count: "Pg3" gives 3, and a tag of another shape gives 0,
// meaning no slot.
int Bot::slot() const {
  const std::string& tag = object().tag();
  return tag.size() == 3 && tag[2] >= '1' && tag[2] <= '4' ? tag[2] - '0' : 0;
}

const HeldObject* Bot::held(const Ref<Component>& script) const {
  return dynamic_cast<const HeldObject*>(script.get());
}

bool Bot::ownEntry(const Ref<Component>& script) const {
  const HeldObject* h = held(script);
  const int s = slot();
  // The flags are indexed from zero, slot 3 reading entry 2; testing s first keeps slot 0 from
  // indexing at -1.
  return h && s >= 1 && h->holderFlags()[static_cast<std::size_t>(s - 1)];
}

Vec3 Bot::position() const {
  return object().transform().position();
}

float Bot::distanceToTarget() const {
  return OggettoDaSeguire ? glm::length(OggettoDaSeguire->transform().position() - position()) : 0.0f;
}

// No target gives distance 0 and so counts as arrived. A missing waypoint therefore leads to a new
// draw instead of a bot stuck waiting.
bool Bot::arrived() const {
  return !AgenteNav || distanceToTarget() <= AgenteNav->stoppingDistance;
}

void Bot::setRunning(bool running) {
  if (Animatore) Animatore->setBool("Corsa", running);
}

void Bot::goTo(const Vec3& destination) {
  if (AgenteNav) AgenteNav->setDestination(destination);
}

// Copies the target's position at this moment, so a moving target has to be followed again every
// frame.
void Bot::followTarget() {
  if (OggettoDaSeguire) goTo(OggettoDaSeguire->transform().position());
}

void Bot::targetWaypoint() {
  OggettoDaSeguire = scene().find("PosBot" + std::to_string(RandomPos));
}

void Bot::chooseWaypoint(int lo, int hi) {
  RandomPos = app().random().range(lo, hi);
  targetWaypoint();
}

void Bot::stopForFall() {
  if (AgenteNav) AgenteNav->setEnabled(false);
  // With this cleared, OnAfterFrame does nothing until the next contact arms the bot and enables
  // its agent again.
  RoundInCorso = false;
  OggettoDaSeguire.reset();
  setRunning(false);
}

void Bot::resetForRound() {
  stopForFall();
  RandomPos = 0;
  TempoAttuale = 0.0f;
  PosRandom = false;
  Corona = false;
  Esagono = false;
  MuroToccato = false;
}

// A plan without a target name changes nothing, but a name not found in the scene empties both the
// target and the script. If several components are HeldObjects, the last one is kept.
void Bot::bindLevelTarget(const BotPlan& plan) {
  if (!plan.target) return;
  SceneObject* o = scene().find(plan.target);
  OggettoDaSeguire = o;
  Ref<Component> script;
  if (o)
    for (const auto& c : o->components())
      if (dynamic_cast<const HeldObject*>(c.get())) script = c.get();
  if (plan.kind == BotPlan::Kind::Crown) CoronaScript = script;
  if (plan.kind == BotPlan::Kind::Bomb) BombaScript = script;
}

void Bot::OnContactBegin(const Contact& contact) {
  if (hexagonTag(contact.tag)) {
    Esagono = true;
    if (AgenteNav) AgenteNav->setEnabled(true);
    // Dropping the current choice makes hexagonLevel draw a waypoint for the floor just reached.
    PosRandom = false;
  }
  if (contact.name == "Muro") {
    MuroToccato = true;
    if (AgenteNav) AgenteNav->setEnabled(false);
  }
  if (!RoundInCorso) {
    RoundInCorso = true;
    if (AgenteNav) AgenteNav->setEnabled(true);
    TempoAttuale = 0.0f;
    if (const LevelRules* level = ManagerScript ? ManagerScript->rules() : nullptr)
      bindLevelTarget(level->botPlan(*ManagerScript));
  }
}

void Bot::OnContactEnd(const Contact& contact) {
  if (!hexagonTag(contact.tag)) return;
  Esagono = false;
  // Starts the 0.2 seconds that hexagonLevel lets pass off the tiles before it disables the agent.
  TempoAttuale = 0.0f;
}

void Bot::OnAfterFrame() {
  if (!ManagerScript || !ManagerScript->flags().RoundInCorso || !RoundInCorso) return;
  const LevelRules* level = ManagerScript->rules();
  if (!level) return;
  const BotPlan plan = level->botPlan(*ManagerScript);
  using Kind = BotPlan::Kind;
  switch (plan.kind) {
    case Kind::Crown:
      return crownLevel(plan);
    case Kind::Crossing:
      return plan.keepWaypoint ? crossingLevel(RandomPos, RandomPos) : crossingLevel(plan.lo, plan.hi);
    case Kind::Drops:
      return dropsLevel();
    case Kind::Bomb:
      return bombLevel(plan);
    case Kind::Waiting:
      if (!(plan.stopsAtWall && MuroToccato)) waitingLevel(plan.hi, plan.wait);
      return;
    case Kind::Hexagon:
      return hexagonLevel();
    case Kind::Ball:
      return ballLevel(plan);
    case Kind::Refuge:
      return refugeLevel(*level);
    case Kind::Idle:
      return;
  }
}

void Bot::crownLevel(const BotPlan& plan) {
  // A crown spawned again after the last one went has to be found anew.
  if (!CoronaScript) bindLevelTarget(plan);
  if (!ownEntry(CoronaScript)) {
    // While the bot held the crown its target was a waypoint, so the first frame without it binds
    // the crown again; Corona keeps this from repeating every frame.
    if (!Corona) {
      Corona = true;
      setRunning(true);
      PosRandom = false;
      bindLevelTarget(plan);
    }
    return followTarget();
  }
  if (PosRandom) {
    if (arrived()) PosRandom = Corona = false;
    return;
  }
  chooseWaypoint(0, 8);
  PosRandom = true;
  Corona = false;
  followTarget();
  setRunning(true);
}

void Bot::crossingLevel(int lo, int hi) {
  if (PosRandom) {
    // Arrival only clears the choice; the next waypoint is drawn a frame later.
    if (arrived()) PosRandom = false;
    return;
  }
  chooseWaypoint(lo, hi);
  PosRandom = true;
  setRunning(true);
  followTarget();
}

void Bot::dropsLevel() {
  if (!OggettoDaSeguire) {
    OggettoDaSeguire = scene().findWithTag("Drop");
    return;
  }
  setRunning(true);
  followTarget();
}

void Bot::bombLevel(const BotPlan& plan) {
  if (fallen(*ManagerScript, slot())) return;
  // A bomb spawned again after the last one went has to be found anew.
  if (!BombaScript) bindLevelTarget(plan);
  return ownEntry(BombaScript) ? bombHolder() : bombRunner();
}

void Bot::bombHolder() {
  // bombRunner zeroes this timer, so each time the bot gets the bomb it hesitates afresh before
  // choosing a victim.
  if (TempoAttuale <= kEsitazioneBomba) {
    TempoAttuale += app().time().deltaTime();
    return;
  }
  if (!PosRandom) RandomPos = app().random().range(1, 4);
  // A victim that is the bot itself or out is drawn again; one that falls while chased leaves
  // the last destination standing.
  if (RandomPos == slot() || fallen(*ManagerScript, RandomPos)) return;
  OggettoDaSeguire = scene().findWithTag("Pg" + std::to_string(RandomPos));
  followTarget();
  PosRandom = true;
  setRunning(true);
}

void Bot::bombRunner() {
  SceneObject* bomb = scene().find("Bomba(Clone)");
  OggettoDaSeguire = bomb;
  PosRandom = false;
  TempoAttuale = 0.0f;
  if (!bomb) return;
  const Vec3 away = position() - bomb->transform().position();
  if (glm::length(away) < kRaggioFuga) {
    // Doubles the distance to the bomb: from 4 units away, the destination lies 8 units from it on
    // the same line.
    goTo(position() + away);
    setRunning(true);
  } else {
    setRunning(false);
  }
}

void Bot::waitingLevel(int hi, float wait) {
  if (!PosRandom) {
    chooseWaypoint(0, hi);
    PosRandom = true;
    followTarget();
    return;
  }
  if (!arrived()) return setRunning(true);
  // Only frames spent at the waypoint count. With a wait of 0.5 and frames of 0.25, the second
  // such frame clears the choice and the third draws again.
  TempoAttuale += app().time().deltaTime();
  setRunning(false);
  if (TempoAttuale >= wait) {
    TempoAttuale = 0.0f;
    PosRandom = false;
  }
}

void Bot::refugeLevel(const LevelRules& level) {
  if (const auto refuge = level.botRefuge(*ManagerScript, slot(), position())) {
    // A new destination plans a new path: only when the refuge moves.
    if (!AgenteNav || glm::length(AgenteNav->destination() - *refuge) > 0.01f || !AgenteNav->hasPath()) goTo(*refuge);
  }
  // This level sets no target object, so running is judged by the agent's remaining path instead
  // of arrived().
  setRunning(AgenteNav && AgenteNav->hasPath() && AgenteNav->remainingDistance() > AgenteNav->stoppingDistance);
}

void Bot::hexagonLevel() {
  if (!Esagono) {
    if (TempoAttuale < kFuoriEsagoni) {
      TempoAttuale += app().time().deltaTime();
      return;
    }
    if (AgenteNav) AgenteNav->setEnabled(false);
    OggettoDaSeguire.reset();
    PosRandom = false;
    return setRunning(false);
  }
  const float y = position().y;
  if (!PosRandom) {
    // Below the lowest band the old number stays, which keeps the draw from using negative
    // waypoints.
    if (const int band = hexagonBand(y); band >= 0) RandomPos = app().random().range(4 * band, 4 * band + 3);
    targetWaypoint();
    PosRandom = true;
    followTarget();
    return setRunning(true);
  }
  if (arrived()) {
    TempoAttuale += app().time().deltaTime();
    if (TempoAttuale >= kAttesaLivello6) {
      TempoAttuale = 0.0f;
      PosRandom = false;
    }
  }
  // True when the chosen waypoint lies on a floor above the bot. At height -1 with waypoint 6 the
  // second test holds, and the next frame draws from 8 to 11.
  const bool belowTarget =
      (y < 3.0f && RandomPos <= 3) || (y < 0.0f && RandomPos <= 7) || (y < -3.0f && RandomPos <= 11);
  if (belowTarget) PosRandom = false;
}

void Bot::ballLevel(const BotPlan& plan) {
  if (!OggettoDaSeguire) bindLevelTarget(plan);
  if (!OggettoDaSeguire) return;
  // Within 2.5 units no new destination is given, and the agent keeps the last one.
  if (distanceToTarget() > kDistanzaPalla) {
    setRunning(true);
    followTarget();
  } else {
    setRunning(false);
  }
}

}  // namespace party
