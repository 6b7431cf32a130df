#pragma once
#include "game/characters/PgBreakable.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/scene/Ref.h"

namespace party {

// A hexagon tile of the stacked floors: touched, it cracks, falls and is removed.
class Esagono : public PgBreakable {
 public:
  MaterialPtr Materiale;
  float TempoDistruzione = 0.6f;
  Ref<AudioSource> Suono;

  void Distruzione() override;
  AudioSource* breakingSound() const override { return Suono.get(); }
};

}  // namespace party
