#include "content/objects/ContactSounds.h"

#include <memory>
#include <string>

#include "game/match/Multiplayer.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

void sound(Multiplayer& m, std::string_view name, AudioClip clip) {
  SceneObject& o = m.scene().create(std::string(name));
  m.interface().Audio.EffettiSonori.emplace_back(&o.add<AudioSource>(std::make_shared<AudioClip>(std::move(clip))));
}

}  // namespace

void addContactSounds(Multiplayer& m) {
  Synth synth(22050, 13);
  // A bright rising blip, short enough to repeat tile after tile.
  sound(m, "SuonoColoraCasella",
        synth.tone("Colore", Tone{Wave::Sine, 700.0f, 1400.0f, 0.09f, 0.35f, {0.005f, 0.03f, 0.6f, 0.03f}}));
  const Note up[] = {{76, 0.5f}, {81, 0.5f}, {88, 1.0f}};
  sound(m, "SuonoDropPositivo",
        synth.sequence("DropBuono", up, 600.0f, Tone{Wave::Triangle, 440.0f, 0.0f, 0.1f, 0.4f, {}}));
  const Note down[] = {{57, 0.5f}, {52, 0.5f}, {45, 1.5f}};
  sound(m, "SuonoDropNegativo",
        synth.sequence("DropCattivo", down, 400.0f, Tone{Wave::Saw, 440.0f, 0.0f, 0.1f, 0.35f, {}}));
  // A long falling whistle.
  sound(m, "SuonoCaduta",
        synth.tone("Caduta", Tone{Wave::Square, 900.0f, 110.0f, 0.8f, 0.25f, {0.01f, 0.1f, 0.8f, 0.2f}}));
  // A dry crack: a burst of noise.
  sound(m, "SuonoDistruzioneCasellaCaduta",
        synth.tone("Crepa", Tone{Wave::Noise, 0.0f, 0.0f, 0.22f, 0.45f, {0.002f, 0.06f, 0.3f, 0.1f}}));
  // A deep boom under a roar of noise.
  const AudioClip boom[] = {
      synth.tone("Rombo", Tone{Wave::Sine, 140.0f, 35.0f, 0.7f, 0.6f, {0.005f, 0.2f, 0.5f, 0.3f}}),
      synth.tone("Fragore", Tone{Wave::Noise, 0.0f, 0.0f, 0.5f, 0.35f, {0.002f, 0.15f, 0.3f, 0.25f}})};
  sound(m, kBlastSound, synth.layer("Esplosione", boom));
}

}  // namespace party::content
