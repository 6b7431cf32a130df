#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "platform/render/GlProgram.h"

struct ImDrawList;

namespace party {

class Font;
struct Image;

// Draws 2D triangle lists in window pixels: the font atlas, and game images by their address.
class GlOverlay {
 public:
  explicit GlOverlay(Font& font);
  ~GlOverlay();
  GlOverlay(const GlOverlay&) = delete;
  GlOverlay& operator=(const GlOverlay&) = delete;

  void draw(const ImDrawList& list, glm::ivec2 screen);
  GLuint fontTexture() const { return fontTexture_; }

 private:
  GLuint texture(void* id);
  void dropUnused();

  struct Uploaded {
    GLuint texture = 0;
    std::uint64_t version = 0;
    std::uint64_t usedFrame = 0;
  };
  Font& font_;
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint fontTexture_ = 0;
  std::unordered_map<const Image*, Uploaded> images_;
  std::uint64_t frame_ = 0;
};

}  // namespace party
