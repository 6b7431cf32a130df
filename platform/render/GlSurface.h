#pragma once
#include <glm/vec2.hpp>

namespace party {

// Where the GL renderer draws: a window whose OpenGL 3.3 core context is current.
class GlSurface {
 public:
  virtual ~GlSurface() = default;
  virtual glm::ivec2 drawableSize() const = 0;
  virtual void present() = 0;
};

}  // namespace party
