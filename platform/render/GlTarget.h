#pragma once
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace party {

// An off-screen image to draw into: colour and depth (the scaled 3D view), or depth only as
// a comparison texture (the shadow map). Resized on demand.
class GlTarget {
 public:
  enum class Kind { ColorDepth, ShadowDepth };
  explicit GlTarget(Kind kind) : kind_(kind) {}
  ~GlTarget();
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;

  // Binds it for drawing at this size, rebuilding it if the size changed.
  void bind(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  GLuint framebuffer() const { return fbo_; }
  GLuint depthTexture() const { return depth_; }

 private:
  void release();

  Kind kind_;
  glm::ivec2 size_{0};
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace party
