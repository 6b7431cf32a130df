#include "content/art/Music.h"

#include <array>
#include <memory>
#include <string>

#include "game/match/AttenuazioneMusica.h"
#include "game/match/Multiplayer.h"
#include "platform/audio/Synth.h"
#include "platform/base/Check.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

constexpr int kSampleRate = 22050;
constexpr int kR = 99;  // a rest in a melody of scale steps

using Scale = std::array<int, 7>;
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr Scale kHarmonic{0, 2, 3, 5, 7, 8, 11};

// One level's loop: a lead of 32 eighth notes and a bass of 8 half notes, both in scale steps
// from the key, over two bars of drums played twice ("k" kick, "s" snare, "h" hat, per eighth).
struct Song {
  const char* name;
  float bpm;
  int key;  // 60 is middle C
  const Scale& scale;
  Wave lead;
  Wave bass;
  std::array<int, 32> melody;
  std::array<int, 8> roots;
  const char* drums;
};

// Crown: a fanfare. Labyrinth: slow and searching. Paint: bouncy. Drops: playful. Bomb: a
// ticking chase. Tiles: urgent. Hexagons: dreamy. Ball: a stadium chant. Walls: driving.
// clang-format off
const std::array<Song, 9> kSongs{{
    {"Corona", 120, 60, kMajor, Wave::Square, Wave::Triangle,
     {0, kR, 4, kR, 7, 7, 7, kR, 5, 4, 5, 7, 4, kR, kR, kR,
      0, kR, 4, kR, 7, 9, 8, 7, 5, 4, 2, 1, 0, kR, kR, kR},
     {0, 3, 4, 0, 0, 3, 4, 0}, "k.h.s.h.k.k.s.h."},
    {"Labirinto", 92, 62, kMinor, Wave::Triangle, Wave::Sine,
     {0, kR, kR, 2, kR, kR, 4, kR, 3, kR, kR, 1, kR, kR, kR, kR,
      0, kR, kR, 2, kR, kR, 5, kR, 4, kR, 3, kR, 1, kR, kR, kR},
     {0, 0, 5, 5, 3, 3, 4, 4}, "k...h...k.k.h..."},
    {"Colori", 140, 65, kMajor, Wave::Sine, Wave::Square,
     {0, 2, 4, 2, 0, 2, 4, 7, 5, 4, 2, 4, 5, kR, 5, kR,
      4, 5, 7, 5, 4, 2, 0, 2, 1, 2, 4, 2, 0, kR, 0, kR},
     {0, 4, 5, 3, 0, 4, 3, 4}, "k.hhs.hhk.hhs.hh"},
    {"Pioggia", 126, 67, kMixolydian, Wave::Triangle, Wave::Sine,
     {7, 4, 7, 4, 6, 5, 4, kR, 7, 4, 7, 4, 8, 7, 6, kR,
      4, 2, 4, 2, 3, 2, 1, kR, 0, 1, 2, 3, 4, kR, kR, kR},
     {0, 0, 3, 3, 4, 4, 0, 0}, "k.h.s.hkk.h.s.h."},
    {"Bomba", 152, 64, kMinor, Wave::Saw, Wave::Square,
     {0, 0, kR, 0, 1, kR, 2, kR, 0, 0, kR, 0, 4, kR, 3, kR,
      0, 0, kR, 0, 1, kR, 2, kR, 6, kR, 5, kR, 4, 3, 2, 1},
     {0, 0, 0, 0, 5, 5, 6, 6}, "khhhshhhkhhhshhh"},
    {"Esplosioni", 164, 57, kHarmonic, Wave::Square, Wave::Saw,
     {7, 6, 7, 4, 7, 6, 7, 2, 7, 6, 7, 4, 3, 2, 1, 0,
      4, 3, 4, 1, 4, 3, 4, kR, 5, 4, 3, 2, 1, kR, 0, kR},
     {0, 0, 3, 4, 0, 0, 5, 4}, "k.sk.ks.k.sk.kss"},
    {"Esagoni", 100, 58, kDorian, Wave::Sine, Wave::Triangle,
     {4, kR, 6, kR, 8, kR, 7, kR, 6, kR, 4, kR, 3, kR, kR, kR,
      2, kR, 4, kR, 6, kR, 5, kR, 4, kR, 3, kR, 1, kR, kR, kR},
     {0, 0, 3, 3, 6, 6, 4, 4}, "k.....h.k...s..."},
    {"Palla", 132, 57, kMixolydian, Wave::Saw, Wave::Sine,
     {4, 4, 4, kR, 4, 4, 4, kR, 4, 5, 6, 5, 4, kR, kR, kR,
      2, 2, 2, kR, 2, 2, 2, kR, 2, 3, 4, 3, 2, kR, kR, kR},
     {0, 0, 6, 6, 0, 0, 4, 4}, "k.s.k.s.k.s.kks."},
    {"Muri", 172, 60, kMinor, Wave::Square, Wave::Saw,
     {0, kR, 0, 2, kR, 3, kR, 4, 0, kR, 0, 2, kR, 3, 2, kR,
      0, kR, 0, 2, kR, 3, kR, 4, 5, kR, 4, kR, 3, kR, 2, kR},
     {0, 0, 5, 5, 3, 3, 4, 4}, "kkh.s.h.kkh.s.hh"},
}};
// clang-format on

// A scale step (0 the key, 7 an octave up) as a key number, octaves away.
int pitch(const Song& s, int step, int octave) {
  check(step >= 0, "scale steps count up from the key");
  return s.key + 12 * (octave + step / 7) + s.scale[static_cast<std::size_t>(step % 7)];
}

AudioClip drumTrack(Synth& synth, const Song& s, char hit) {
  std::vector<Note> notes;
  for (int pass = 0; pass < 2; ++pass)
    for (const char* c = s.drums; *c; ++c) notes.push_back({*c == hit ? 60 : Note::kRest, 0.5f});
  Tone voice{Wave::Noise, 0.0f, 0.0f, 0.0f, 0.16f, Envelope{0.002f, 0.03f, 0.0f, 0.005f}};
  if (hit == 'k') voice = Tone{Wave::Sine, 150.0f, 45.0f, 0.0f, 0.55f, Envelope{0.002f, 0.16f, 0.0f, 0.01f}};
  if (hit == 's') voice = Tone{Wave::Noise, 0.0f, 0.0f, 0.0f, 0.22f, Envelope{0.002f, 0.12f, 0.0f, 0.01f}};
  if (hit == 'k') {
    // The kick's slide keeps its ratio, so start it at a key near 150 Hz.
    for (Note& n : notes)
      if (n.key != Note::kRest) n.key = 50;
    voice.frequency = Synth::keyFrequency(50);
    voice.endFrequency = voice.frequency * 0.3f;
  }
  return synth.sequence(std::string(s.name) + "_" + hit, notes, s.bpm, voice);
}

ClipPtr song(Synth& synth, const Song& s) {
  std::vector<Note> lead, bass;
  for (int step : s.melody) lead.push_back({step == kR ? Note::kRest : pitch(s, step, 1), 0.5f});
  for (int root : s.roots) bass.push_back({pitch(s, root, -1), 2.0f});
  const std::array<AudioClip, 5> tracks{
      synth.sequence(std::string(s.name) + "_lead", lead, s.bpm,
                     Tone{s.lead, 440.0f, 0.0f, 0.0f, 0.16f, Envelope{0.01f, 0.08f, 0.55f, 0.04f}}),
      synth.sequence(std::string(s.name) + "_bass", bass, s.bpm,
                     Tone{s.bass, 110.0f, 0.0f, 0.0f, 0.2f, Envelope{0.01f, 0.2f, 0.6f, 0.06f}}),
      drumTrack(synth, s, 'k'), drumTrack(synth, s, 's'), drumTrack(synth, s, 'h')};
  return std::make_shared<AudioClip>(synth.layer(s.name, tracks));
}

}  // namespace

std::vector<ClipPtr> levelSongs() {
  Synth synth(kSampleRate, 11);
  std::vector<ClipPtr> songs;
  for (const Song& s : kSongs) songs.push_back(song(synth, s));
  return songs;
}

namespace {
// Every game plays the same songs: they are made once in a process (the room server's hosts, the
// simulator's clients) and only read after.
const std::vector<ClipPtr>& sharedSongs() {
  static const std::vector<ClipPtr> songs = levelSongs();
  return songs;
}
}  // namespace

void buildSounds(Multiplayer& m) {
  Scene& s = m.scene();
  SceneObject& music = s.create("GestioneMusica");
  music.add<AudioSource>().setLoop(true);
  music.add<AttenuazioneMusica>().DiminuzioneVolume = kMusicFadeStep;
  m.interface().Audio.GestioneMusica = &music;
  m.interface().Audio.Canzoni = sharedSongs();

  Synth synth(kSampleRate, 7);
  SceneObject& effects = s.create("EffettiSonori");
  const auto tick = std::make_shared<AudioClip>(
      synth.tone("Tick", Tone{Wave::Square, 880.0f, 0.0f, 0.08f, 0.3f, Envelope{0.002f, 0.03f, 0.5f, 0.03f}}));
  // A rising arpeggio: the round is over.
  const std::array<Note, 4> chime{Note{72, 0.5f}, Note{76, 0.5f}, Note{79, 0.5f}, Note{84, 1.5f}};
  const auto end = std::make_shared<AudioClip>(synth.sequence(
      "FineRound", chime, 300.0f, Tone{Wave::Triangle, 440.0f, 0.0f, 0.0f, 0.4f, Envelope{0.005f, 0.1f, 0.5f, 0.05f}}));
  m.interface().Audio.EffettiSonori = {&effects.add<AudioSource>(tick), &effects.add<AudioSource>(end)};
}

}  // namespace party::content
