#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/OwnerDecisions.h"
#include "platform/app/App.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace party {

namespace {
constexpr float kCountdownStart = 5.49f;
}  // namespace

void Multiplayer::drawBranch() {
  TempoAttuale += app().time().deltaTime();
  if (matchOwner() && !SelLiv) drawLevel();
  if (LevelRules* level = rules()) level->drawFrame(*this);
  iconAnimation();
}

// A level already played this match is refused; the draw is tried again next frame, and until
// then the refused level stands in LivelloSel.
void Multiplayer::drawLevel() {
  if (owner::roundBeingDrawn(state_) < 3) {
    const owner::Draw draw = owner::drawLevel(state_, drawnLevel());
    state_ = draw.state;
    SelLiv = draw.stands;
  }
  if (LevelRules* level = rulesOf(state_.LivelloSel)) level->drawn(*this);
}

// The level of the round being drawn: the next forced one when practising, else any level.
int Multiplayer::drawnLevel() {
  const auto round = static_cast<std::size_t>(owner::roundBeingDrawn(state_));
  if (round < forcedLevels.size()) return forcedLevels[round];
  check(!levelRules.empty(), "the scene gives the levels' rules");
  return app().random().range(0, static_cast<int>(levelRules.size()) - 1);
}

void Multiplayer::iconAnimation() {
  switch (drawIcons_.frame(TempoAttuale, state_.LivelloSel, GraficaMenu.Lv, app().random())) {
    case DrawIcons::Step::Tick:
      return playEffect(0);
    case DrawIcons::Step::Over:
      if (ownerLeftDraw()) startCountdown();
      return;
    case DrawIcons::Step::None:
      return;
  }
}

// The draw's four seconds run on each client's own clock, the countdown on the owner's: a client
// whose draw ends before the owner's countdown reaches it would have its countdown, and then its
// round timer, overwritten by the owner's older values and end the round at once. The owner's
// timer rests during its draw, so any change, once its draw is here, means the owner has moved
// on; an owner that is silent or sends no usable timer holds the draw no longer than it lasts.
bool Multiplayer::ownerLeftDraw() const {
  return matchOwner() || (roundLevelCame() && (state_.TempoSelLivello != drawTimer_ || leavesDrawAlone()));
}

void Multiplayer::startCountdown() {
  SelezioneLivello = false;
  IniziaRound = true;
  TempoAttuale = 0.0f;
  drawIcons_.rewind();
  SelLiv = false;
  GraficaMenu.CameraUI->get<AnimationController>()->setBool("StartLivello", true);
  GraficaMenu.CameraUI->get<Camera>()->setEnabled(false);
  // The local avatar's follow camera takes over at once, so the countdown shows the level with
  // everyone on their spawn points; it stays the main camera through play.
  if (NumGiocatore >= 1 && NumGiocatore <= 4 && carrierOf(NumGiocatore))
    if (auto* camera = carrierOf(NumGiocatore)->getInChildren<Camera>()) camera->setEnabled(true);
  GraficaMenu.GuidaLivello->text = match::at(GuidaLivello, state_.LivelloSel);
  match::setActive(match::at(Livelli, state_.LivelloSel), true);
  AudioSource& music = *Audio.GestioneMusica->get<AudioSource>();
  music.setClip(match::at(Audio.Canzoni, state_.LivelloSel));
  RegolaMusica();  // the last round's fade left it low; the player's slider says how loud
  music.play();
  state_.TempoSelLivello = kCountdownStart;
  for (int slot = 1; slot <= 4; ++slot) {
    if (!avatarOf(slot)) continue;
    moveToSpawn(slot);
    // Held still until the start, as after every round end: on a floor that breaks when
    // touched, a free body in the first round would be down before the countdown is over.
    if (auto* body = avatarOf(slot)->get<RigidBody>()) body->setKinematic(true);
  }
  match::setActive(GraficaMenu.LuceMenu, false);
  if (LevelRules* r = rules()) r->drawEnd(*this);
}

}  // namespace party
