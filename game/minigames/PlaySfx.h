#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

// Plays a shared sound, found by its object's name, once after a delay.
class PlaySfx : public Component {
 public:
  float RitardoAudio = 0.0f;
  std::string NomeSfx;
  float TempoAttuale = 0.0f;
  Ref<AudioSource> Sfx;
  bool Play = false;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace party
