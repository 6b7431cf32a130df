#pragma once

namespace party {

// What a quality level changes in the renderer; levels are the Device's, indexed from 0.
struct QualitySettings {
  float resolutionScale = 1.0f;  // of the 3D image; the interface is always drawn at full size
  int shadowMapSize = 0;         // 0: no shadows
  bool softShadows = false;
};

QualitySettings qualitySettings(int level);

// Without a GPU every pixel is shaded by the CPU: the 3D image at half size at most (the
// interface stays sharp), and no shadows.
QualitySettings forSoftwareRenderer(QualitySettings q);

// Whether an OpenGL renderer name is one that draws on the CPU.
bool isSoftwareRenderer(const char* name);

}  // namespace party
