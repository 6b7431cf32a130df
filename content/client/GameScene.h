#pragma once

namespace party {
class App;
class Multiplayer;
}

namespace party::content {

// Scene values the match reads at start.
inline constexpr float kTempoSelLivelloStart = 7.0f;
inline constexpr float kTempoLivelloStart = 45.0f;
inline constexpr int kMatchViewId = 1;

// Builds the whole scene the game runs in: "Manager2" with the match controller, the interface,
// the menu camera rig, the podium with its seats, and every template. Returns the controller.
Multiplayer& buildGameScene(App& app);

}  // namespace party::content
