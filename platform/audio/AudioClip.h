#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace party {

// Sound in memory: interleaved float samples in -1..1, mono or stereo, at its own rate.
// Clips are shared, immutable, between the sources that play them and the mixer.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);
  static AudioClip fromInt16(std::string name, std::span<const std::int16_t> samples, int sampleRate, int channels = 1);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  double seconds() const { return static_cast<double>(frames()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  // One channel of one frame; a mono clip gives its one channel to both sides.
  float sample(std::size_t frame, int channel) const {
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel % channels_)];
  }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace party
