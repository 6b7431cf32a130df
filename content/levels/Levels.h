#pragma once

namespace party {
class Multiplayer;
class SceneObject;
}

namespace party::content {

inline constexpr int kLevelCount = 9;

// Builds the nine levels into Livelli[0..8] of the controller and fills their Livello<k>
// groups; registers the hexagon floors' template "PianiDiGioco" and places its first copy.
// Every root starts switched off.
//
// Switching a level on is activating its root (and, for the labyrinth, its variant
// TipiLabirinti[LabRandom]): that alone registers the level's navigation surface, built afresh
// from the colliders standing there at that moment, so bots can walk it from the next frame.
// Nothing else needs calling.
void buildLevels(Multiplayer& m);

}  // namespace party::content
