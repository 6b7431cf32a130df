/*
 * Checks a clip's shape once, at construction; nothing changes it later, so frames() and sample()
 * can rely on it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/base/Check.h"

namespace party {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {
  check(sampleRate_ > 0, "an audio clip needs a positive sample rate");
  check(channels_ == 1 || channels_ == 2, "an audio clip is mono or stereo");
  // Seven stereo samples would leave half a frame, which frames() would round away to 3.
  check(samples_.size() % static_cast<std::size_t>(channels_) == 0, "an audio clip's samples must fill whole frames");
}

AudioClip AudioClip::fromInt16(std::string name, std::span<const std::int16_t> samples, int sampleRate, int channels) {
  std::vector<float> out;
  out.reserve(samples.size());
  // -32768 becomes exactly -1, and 32767 lands just below 1.
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return AudioClip(std::move(name), std::move(out), sampleRate, channels);
}

}  // namespace party
