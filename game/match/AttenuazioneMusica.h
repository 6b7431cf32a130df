#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace party {

// Fades the music source on its own object out, a fixed step per frame, then stops it. It sits
// with the match, not the menus, because the round end starts it and the menus stand on the match.
class AttenuazioneMusica : public Component {
 public:
  float DiminuzioneVolume = 0.0f;
  bool Attenua = false;

  void AttenuazioneVolume() { Attenua = true; }

  void OnFrame() override {
    if (!Attenua) return;
    AudioSource* source = object().get<AudioSource>();
    if (!source) return;
    if (source->volume() > 0.0f) {
      source->setVolume(source->volume() - DiminuzioneVolume);
    } else {
      source->stop();
      Attenua = false;
    }
  }
};

}  // namespace party
