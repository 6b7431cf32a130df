#pragma once

namespace party {
class Multiplayer;
class SceneObject;
}  // namespace party

namespace party::content {

// The objects the match controller writes into during a match: the draw's level icons, the
// countdown, the playing interface and the results.
void buildMatchUi(Multiplayer& m, SceneObject& matchPanel);

}  // namespace party::content
