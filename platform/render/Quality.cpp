/*
 * Turns a level number into render settings, and cuts such settings down for drivers whose
 * renderer name marks them as drawing on the CPU.
 */
#include "platform/render/Quality.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace party {

QualitySettings qualitySettings(int level) {
  static constexpr std::array<QualitySettings, 6> kLevels{{
      {0.5f, 0, false},
      {0.75f, 0, false},
      {1.0f, 1024, false},
      {1.0f, 2048, true},
      {1.0f, 4096, true},
      {1.5f, 4096, true},  // drawn larger and scaled down: smoother edges
  }};
  // Clamping comes first so the index stays inside the table: -1 gives row 0, 9 gives row 5.
  return kLevels[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

QualitySettings forSoftwareRenderer(QualitySettings q) {
  // A scale already below 0.5 is kept.
  q.resolutionScale = std::min(q.resolutionScale, 0.5f);
  q.shadowMapSize = 0;
  q.softShadows = false;
  return q;
}

bool isSoftwareRenderer(const char* name) {
  if (!name) return false;
  const std::string_view n(name);
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (n.find(software) != std::string_view::npos) return true;
  return false;
}

}  // namespace party
