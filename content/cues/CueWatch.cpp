#include "content/cues/CueWatch.h"

#include <algorithm>

#include "game/characters/Pg.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Holder.h"
#include "game/minigames/Palla.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party::content {

void CueWatch::OnFrame() {
  if (!match || !cues) return;
  const bool inRound = match->flags().RoundInCorso;
  // The last one out can end the round in the frame it goes: the count still counts then.
  standing(inRound || inRound_);
  if (inRound_ && !inRound) cues->heard(Cue::RoundWon);
  inRound_ = inRound;
  holders();
  fuse();
  drop();
}

void CueWatch::holders() {
  const Multiplayer& m = *match;
  const int own = m.seats().NumGiocatore;
  const int crown =
      m.levelParts().Livello0.CoronaScript ? holderSlot(m.levelParts().Livello0.CoronaScript->CoronaPresaPg) : 0;
  if (crown != crown_ && crown != 0) cues->heard(crown_ == own && own != 0 ? Cue::CrownLost : Cue::CrownTaken);
  crown_ = crown;
  const int bomb = m.levelParts().Livello4.BombaScript ? holderSlot(m.levelParts().Livello4.BombaScript->BombaPg) : 0;
  if (bomb != bomb_ && bomb != 0 && bomb_ != 0) cues->heard(Cue::BombPassed);
  bomb_ = bomb;
  SceneObject* ballObject = scene().find("Palla(Clone)");
  const Palla* ball = ballObject ? ballObject->get<Palla>() : nullptr;
  const int owner = ball ? holderSlot(ball->PuntoPg) : 0;
  if (owner != ball_ && owner != 0) cues->heard(Cue::BallTaken);
  ball_ = owner;
}

// Ticks every second at the fuse's start, ten a second at its end.
void CueWatch::fuse() {
  const Multiplayer& m = *match;
  if (!m.flags().RoundInCorso || !m.levelParts().Livello4.BombaScript) {
    fuseWarned_ = false;
    return;
  }
  const float left = m.state().TempoLivello;
  if (left > kFuseWarningSeconds) fuseWarned_ = false;
  if (left > 0.0f && left <= kFuseWarningSeconds && !fuseWarned_) {
    fuseWarned_ = true;
    cues->heard(Cue::FuseNearEnd);
  }
  untilTick_ -= app().time().delta;
  if (untilTick_ > 0.0f) return;
  untilTick_ = std::clamp(left / 6.0f, 0.1f, 1.0f);
  cues->fuseTick();
}

// The price floating over the own avatar is shown, with its sound, as it catches a drop.
void CueWatch::drop() {
  const Multiplayer& m = *match;
  if (m.seats().NumGiocatore < 1 || m.seats().NumGiocatore > 4 || !m.avatarOf(m.seats().NumGiocatore)) return;
  const Pg* own = m.avatarOf(m.seats().NumGiocatore)->get<Pg>();
  if (!own || !own->TestoDrop || own->TestoDrop == dropText_) return;
  dropText_ = own->TestoDrop;
  cues->heard(own->PrezzoOggetto >= 1 ? Cue::DropGood : Cue::DropBad);
}

void CueWatch::standing(bool inRound) {
  const Multiplayer& m = *match;
  if (!inRound || !m.roundPutsPlayersOut()) {
    standing_ = 0;
    return;
  }
  const int now = m.playersStanding();
  // The last one out may go in the same frame (the bomb's), so two standing to one or none.
  if (standing_ > 1 && now <= 1) cues->heard(Cue::LastStanding);
  standing_ = now;
}

void addEventCues(Multiplayer& match) {
  SceneObject& o = match.scene().create(std::string(kEventCues));
  auto& cues = o.add<EventCues>();
  cues.build(match);
  auto& watch = o.add<CueWatch>();
  watch.match = &match;
  watch.cues = &cues;
}

}  // namespace party::content
