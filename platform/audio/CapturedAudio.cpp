/*
 * Turns frame time into stereo samples appended to one growing buffer, which can then be measured
 * or saved as a WAV file. Voices move only when animate() runs, so the sound follows the frame
 * clock.
 */
#include "platform/audio/CapturedAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace party {

void CapturedAudio::animate(float dt) {
  owed_ += static_cast<double>(dt) * kRate;
  // The fraction is carried over: a dt of 0.0001 s owes 1.6 frames, so 1 is mixed and 0.6 waits
  // for the next call.
  const auto frames = static_cast<int>(owed_);
  owed_ -= frames;
  if (frames <= 0) return;
  const std::size_t at = samples_.size();
  samples_.resize(at + 2 * static_cast<std::size_t>(frames));
  mixer_.mix(samples_.data() + at, frames);
  mixer_.collect();
}

float CapturedAudio::peak(double from, double length) const {
  // Doubling after the cast lands the index on a left sample.
  const auto frame = [](double t) { return static_cast<std::size_t>(std::max(0.0, t) * kRate) * 2; };
  const std::size_t end = std::min(samples_.size(), frame(from + length));
  float loudest = 0.0f;
  for (std::size_t i = frame(from); i < end; ++i) loudest = std::max(loudest, std::abs(samples_[i]));
  return loudest;
}

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

Status CapturedAudio::writeWav(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto data = static_cast<std::uint32_t>(samples_.size() * 2);
  out.write("RIFF", 4);
  put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 2, 2);
  put(out, kRate, 4);
  put(out, kRate * 4, 4);
  put(out, 4, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, data, 4);
  // The mixer holds samples to -1..1, so the product fits 16 bits.
  for (float s : samples_) put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))), 2);
  out.close();
  // Checked after close(), so a failed open, write or final flush is reported.
  if (!out) return Failure{"could not write " + file.string()};
  return Done{};
}

}  // namespace party
