#pragma once
#include <string>

#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"

namespace party::content {

// The round countdown ("5" .. "1", "START") over the level's name and guide line, shown while
// the screens' bool "Conteggio" holds.
void buildCountdown(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

// The playing interface the match switches on at "START" and off at the round's end: the four
// score boxes "Punt1".."Punt4", the timer "Tempo" / "TempoSecondi", the punch button
// "SkillPugno" with its ring "Anello", and the crown holder's badge. All of it starts hidden.
void buildPlayHud(Multiplayer& match, SceneObject& canvas);

// Writes the name of the level being played.
class LevelTitle : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;
};

// Adds to the guide of a level played by punching how to punch with what the player holds: the punch key and
// Space, the gamepad's X, or the on-screen button.
class PunchGuide : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;
};

// "Punch: J or Space" and the like.
std::string punchWords(const Input& input);

}  // namespace party::content
