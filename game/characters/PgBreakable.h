#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace party {

// A floor tile that breaks under an avatar. The tiles' behaviour lives above the characters, so
// the avatar's rules reach it through this.
class PgBreakable : public Component {
 public:
  virtual void Distruzione() = 0;
  // The breaking sound, set by Distruzione; may be empty.
  virtual AudioSource* breakingSound() const = 0;
};

}  // namespace party
