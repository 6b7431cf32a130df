#pragma once
#include "game/match/Multiplayer.h"

namespace party::content {

// The round countdown ("5" .. "1", "START") over the level's name and guide line, shown while
// the screens' bool "Conteggio" holds.
void buildCountdown(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

// The playing interface the match switches on at "START" and off at the round's end: the four
// score boxes "Punt1".."Punt4", the timer "Tempo" / "TempoSecondi", the punch button
// "SkillPugno" with its ring "Anello". All of it starts hidden.
void buildPlayHud(SceneObject& canvas);

// Writes the name of the level being played.
class LevelTitle : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;
};

}  // namespace party::content
