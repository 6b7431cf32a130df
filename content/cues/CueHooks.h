#pragma once
#include "platform/physics/Contact.h"
#include "platform/scene/Component.h"

namespace party::content {

// Small watchers carried by the objects whose events only they see; each tells the scene's
// cue player (EventCues).

// On a punch: the first avatar it meets has been hit.
class PunchLands : public Component {
 public:
  void OnContactBegin(const Contact& contact) override;

 private:
  bool landed_ = false;
};

// On a wall: it rushes past the own avatar.
class WallRush : public Component {
 public:
  void OnFrame() override;

 private:
  bool passed_ = false;
};

// On a tile explosion: its warning shows, the tile cracks (not for the level-start copies).
class TileCrack : public Component {
 public:
  void OnCreate() override;
};

}  // namespace party::content
