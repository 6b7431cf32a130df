#pragma once

namespace party {
class Multiplayer;
}

namespace party::content {

// The crown "Corona" and its change effect "FxCambioCorona".
void addCrownTemplates(Multiplayer& m);
// The bomb "Bomba" and its blast "EsplosioneBomba".
void addBombTemplates(Multiplayer& m);
// The ball "Palla", its four base effects and the sound object "SuonoCambioColorePalla".
void addBallTemplates(Multiplayer& m);
inline constexpr const char* kPunchTemplate = "Pugno";
// The punch "Pugno" and the sound object "SuonoPugnoSkill".
void addPunchTemplates(Multiplayer& m);

// Scene values of the punch skill on the avatar.
inline constexpr float kPunchRechargeSeconds = 2.0f;

}  // namespace party::content
