#pragma once

namespace party {

class Multiplayer;
class SceneObject;

// What a round does to whoever drives an avatar: the local player's movement or a bot. Those
// live above the match module, so the scene gives the controller one implementation.
class AvatarControls {
 public:
  virtual ~AvatarControls() = default;
  // The start of play: the avatar's driver takes over (only where the avatar is driven here).
  virtual void release(Multiplayer& m, int slot, SceneObject& avatar) = 0;
  // The round's end or a fall: the driver lets go and the avatar stands still.
  virtual void stop(Multiplayer& m, int slot, SceneObject& avatar) = 0;
};

}  // namespace party
