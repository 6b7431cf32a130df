#pragma once
#include <array>
#include <string_view>

namespace party {
class Multiplayer;
}

namespace party::content {

// Screens that can be shown for a look, without playing up to them.
inline constexpr std::array<std::string_view, 15> kPreviewScreens{
    "menu",  "settings", "shop",      "purchase", "gallery", "friends", "leaderboard", "credits",
    "lobby", "draw",     "countdown", "play",     "pause",   "results", "final"};

// Shows one screen with sample names and numbers, the match held where it is: for checking a
// layout at a window size. Nothing is saved. False for a name not in the list.
bool previewScreen(Multiplayer& m, std::string_view screen);

}  // namespace party::content
