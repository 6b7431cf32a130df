/*
 * Synthesises the short sounds for match and menu events, plays them on request and logs each
 * event with its time. The build step must come first: it turns each cue that has a clip into an
 * audio source on this object, indexed by the cue's enum value, and hands the source to the
 * match's effects list. After that, reporting an event looks up its source by the same index.
 * Other code reaches the player through the scene lookup at the end, which may give null.
 */
#include "content/cues/EventCues.h"

#include <memory>
#include <optional>
#include <string>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

// Indexed by the enum's value, so the order here must match Cue. A name inserted out of place
// would mislabel every cue after it.
constexpr std::array<std::string_view, kCueCount> kNames{
    "crown taken", "crown lost",    "bomb passed",  "fuse near its end", "ball taken", "punch landed", "good drop",
    "bad drop",    "tile cracking", "wall passing", "last one standing", "round won",  "menu click",   "chest reveal"};

using Envelope = party::Envelope;

AudioClip arpeggio(Synth& synth, const char* name, std::initializer_list<Note> notes, float bpm, Wave wave,
                   float volume) {
  const std::vector<Note> list(notes);
  return synth.sequence(name, list, bpm, Tone{wave, 440.0f, 0.0f, 0.0f, volume, Envelope{0.004f, 0.06f, 0.6f, 0.04f}});
}

// The cue of each event that has its own; none where a game sound object already plays it.
std::optional<AudioClip> clipFor(Synth& synth, Cue cue) {
  switch (cue) {
    case Cue::CrownTaken:  // a bright rising fanfare
      return arpeggio(synth, "CoronaPresa", {{72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1.0f}}, 480, Wave::Square, 0.3f);
    case Cue::CrownLost:  // two notes falling
      return arpeggio(synth, "CoronaPersa", {{74, 0.5f}, {67, 1.0f}}, 320, Wave::Triangle, 0.45f);
    case Cue::BombPassed:  // a quick upward zip
      return synth.tone("BombaPassata", Tone{Wave::Saw, 250.0f, 1000.0f, 0.16f, 0.3f, {0.005f, 0.04f, 0.7f, 0.04f}});
    case Cue::FuseNearEnd:  // an alarm
      return arpeggio(synth, "MiccaCorta", {{84, 0.5f}, {79, 0.5f}, {84, 0.5f}, {79, 0.5f}}, 600, Wave::Square, 0.3f);
    // Both parts are mixed into one clip, so the cue needs a single source and one play() starts
    // thump and slap together.
    case Cue::PunchLanded: {  // a heavy thump with a slap on top
      const std::array<AudioClip, 2> parts{
          synth.tone("Botta", Tone{Wave::Sine, 120.0f, 40.0f, 0.2f, 0.7f, {0.002f, 0.06f, 0.4f, 0.08f}}),
          synth.tone("Schiaffo", Tone{Wave::Noise, 0.0f, 0.0f, 0.07f, 0.35f, {0.001f, 0.02f, 0.3f, 0.03f}})};
      return synth.layer("PugnoAssestato", parts);
    }
    case Cue::TileCracking:  // a dry creak: a low buzz sliding down over a crackle
      return synth.layer(
          "Crepa",
          std::array<AudioClip, 2>{
              synth.tone("Scricchiolio", Tone{Wave::Square, 160.0f, 90.0f, 0.25f, 0.2f, {0.005f, 0.05f, 0.6f, 0.06f}}),
              synth.tone("Crepitio", Tone{Wave::Noise, 0.0f, 0.0f, 0.12f, 0.3f, {0.001f, 0.03f, 0.4f, 0.05f}})});
    case Cue::WallPassing:  // a rushing whoosh
      return synth.tone("Muro", Tone{Wave::Noise, 0.0f, 0.0f, 0.4f, 0.35f, {0.06f, 0.1f, 0.7f, 0.2f}});
    case Cue::LastStanding:
      return arpeggio(synth, "UltimoInPiedi", {{67, 0.5f}, {72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 2.0f}}, 420,
                      Wave::Saw, 0.25f);
    case Cue::MenuClick:
      return synth.tone("Click", Tone{Wave::Sine, 1400.0f, 900.0f, 0.05f, 0.35f, {0.001f, 0.02f, 0.4f, 0.02f}});
    case Cue::ChestReveal:  // a sparkle up two octaves
      return arpeggio(synth, "Forziere", {{72, 0.5f}, {79, 0.5f}, {84, 0.5f}, {91, 0.5f}, {96, 1.5f}}, 600,
                      Wave::Triangle, 0.4f);
    // Listed by name although they give no clip: their slots in sounds_ stay empty, and heard()
    // still logs them.
    case Cue::BallTaken:
    case Cue::DropGood:
    case Cue::DropBad:
    case Cue::RoundWon:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string_view cueName(Cue cue) {
  return kNames[static_cast<std::size_t>(cue)];
}

void EventCues::build(Multiplayer& match) {
  Synth synth(22050, 17);
  // The loop casts 0..13 straight to Cue, so the enumerators must stay contiguous from zero and
  // kCueCount must grow with them.
  for (int k = 0; k < kCueCount; ++k) {
    std::optional<AudioClip> clip = clipFor(synth, static_cast<Cue>(k));
    if (!clip) continue;
    auto& source = object().add<AudioSource>(std::make_shared<AudioClip>(std::move(*clip)));
    sounds_[static_cast<std::size_t>(k)] = &source;
    match.interface().Audio.EffettiSonori.emplace_back(&source);
  }
  // The tick is no Cue, so it has its own source outside sounds_, and fuseTick() leaves no entry
  // in the log.
  tick_ = &object().add<AudioSource>(std::make_shared<AudioClip>(
      synth.tone("Micca", Tone{Wave::Square, 2000.0f, 0.0f, 0.03f, 0.25f, {0.001f, 0.01f, 0.5f, 0.01f}})));
  match.interface().Audio.EffettiSonori.emplace_back(tick_);
}

void EventCues::heard(Cue cue) {
  // Logged before the source is looked up, so a cue without a clip, such as RoundWon, is recorded
  // too.
  log_.push_back({cue, app().time().now});
  if (const auto& sound = sounds_[static_cast<std::size_t>(cue)]) sound->play();
}

void EventCues::fuseTick() {
  if (tick_) tick_->play();
}

// Null when the object is absent and also when it has no EventCues on it, so callers must test the
// result.
EventCues* eventCues(Scene& scene) {
  SceneObject* o = scene.find(kEventCues);
  return o ? o->get<EventCues>() : nullptr;
}

}  // namespace party::content
