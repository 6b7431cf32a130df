#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// How fast the music fades at a round end: volume per frame.
inline constexpr float kMusicFadeStep = 0.02f;

// The nine level songs, index = level: short loops, each with its own tempo, key and instruments.
std::vector<ClipPtr> levelSongs();

// The music object with its source and fade, the songs, and the match's effect cues: index 0
// the tick of the draw and the countdown, index 1 the round end.
void buildSounds(Multiplayer& match);

}  // namespace party::content
