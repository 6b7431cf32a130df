#pragma once
#include <filesystem>
#include <memory>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace party {

class Device;
class GlSurface;
struct GlState;

// Draws every live camera's view with OpenGL 3.3 core, then the interface, then presents.
// The quality level picks the 3D image's resolution and the shadows; a software renderer gets
// less of both.
class GlRenderer final : public Renderer {
 public:
  GlRenderer(GlSurface& surface, const Device& device);
  ~GlRenderer() override;

  glm::ivec2 screenSize() const override;
  void render() override;

  // Keep a copy of every finished frame, for saveLastFrame.
  void keepFrames(bool keep) { keepFrames_ = keep; }
  // Mesh draw calls of the last frame drawn.
  int drawCalls() const;
  const Image& lastFrame() const { return lastFrame_; }
  Status saveLastFrame(const std::filesystem::path& file) const { return writePng(file, lastFrame_); }

 private:
  void capture(glm::ivec2 size);

  GlSurface& surface_;
  const Device& device_;
  std::unique_ptr<GlState> gl_;
  bool software_ = false;  // drawn by the CPU, without a GPU
  bool keepFrames_ = false;
  Image lastFrame_;
};

}  // namespace party
