/*
 * Applies the player's settings sliders to the running game: music volume, effect volume, graphics
 * quality and frame rate. Each method reads its slider's current value when called and stores
 * nothing itself.
 */
#include <algorithm>
#include <cmath>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"

namespace party {

void Multiplayer::RegolaMusica() {
  if (AudioSource* musica = Audio.GestioneMusica ? Audio.GestioneMusica->get<AudioSource>() : nullptr)
    musica->setVolume(Impostazioni.SliderMusica->value() * 0.1f);
}

void Multiplayer::RegolaSuoni() {
  for (const Ref<AudioSource>& effetto : Audio.EffettiSonori)
    if (effetto) effetto->setVolume(Impostazioni.SliderSuoni->value() * 0.1f);
}

void Multiplayer::RegolaQualita() {
  // Halves go to the even neighbour; the bound only keeps the conversion to int defined.
  const float v = std::clamp(Impostazioni.SliderGrafica->value(), -1.0e6f, 1.0e6f);
  app().device().setQualityLevel(static_cast<int>(std::nearbyint(v)));
}

// A slider value other than exactly 0 or 1 leaves the target frame rate as it was.
void Multiplayer::RegolaFPS() {
  const float v = Impostazioni.SliderFPS->value();
  if (v == 0.0f)
    app().device().setTargetFrameRate(30);
  else if (v == 1.0f)
    app().device().setTargetFrameRate(60);
}

}  // namespace party
