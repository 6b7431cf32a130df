#pragma once
#include <filesystem>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/base/Result.h"

namespace party {

// Audio for headless runs that keeps what the speakers would have played: the mixer runs on
// the frame clock and its stereo output piles up in memory, so a run on the virtual clock can
// be listened to (a WAV file) or measured afterwards.
class CapturedAudio final : public Audio {
 public:
  // Low enough to keep minutes of a match in memory, high enough for every cue we synthesise.
  static constexpr int kRate = 16000;

  // Mixes this frame's share of output.
  void animate(float dt) override;

  // Interleaved stereo frames from the start of the run.
  const std::vector<float>& samples() const { return samples_; }
  double seconds() const { return static_cast<double>(samples_.size() / 2) / kRate; }
  // The loudest sample's magnitude over [from, from + length) seconds, 0 past the end.
  float peak(double from, double length) const;

  // 16-bit PCM; a failure names the file.
  Status writeWav(const std::filesystem::path& file) const;

 protected:
  Mixer& mixer() override { return mixer_; }

 private:
  Mixer mixer_{kRate};
  std::vector<float> samples_;
  double owed_ = 0.0;  // output frames due but not yet mixed, below one
};

}  // namespace party
