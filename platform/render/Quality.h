#pragma once

namespace party {

// What a quality level changes in the renderer; levels are the Device's, indexed from 0.
struct QualitySettings {
  float resolutionScale = 1.0f;  // of the 3D image; the interface is always drawn at full size
  int shadowMapSize = 0;         // 0: no shadows
  bool softShadows = false;
};

QualitySettings qualitySettings(int level);

}  // namespace party
