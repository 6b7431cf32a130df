#pragma once
#include <glm/vec2.hpp>

namespace party {

// Where the GL renderer draws: a window with an OpenGL 3.3 core context.
class GlSurface {
 public:
  virtual ~GlSurface() = default;
  virtual glm::ivec2 drawableSize() const = 0;
  // Several windowed clients may share a thread: each draws with its own context.
  virtual void makeCurrent() = 0;
  virtual void present() = 0;
  // Minimised or hidden: nothing drawn would be seen.
  virtual bool visible() const { return true; }
};

}  // namespace party
