/*
 * Draws an ImGui draw list over the window's own framebuffer, one scissored draw call per command.
 * Command textures are resolved through texture(), which returns the font atlas or uploads a game
 * image on first use and again when its version changes. Each draw advances a frame counter that
 * marks the images used, and those left unmarked lose their textures at the end. A GL context must
 * be current from construction to destruction.
 */
#include "platform/render/GlOverlay.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Font.h"
#include "platform/render/Image.h"

namespace party {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); })";

// Acts on the texture bound to the target. The textures here have no mipmaps, and GL's default
// minifying filter would need them, so setting it is required for sampling to work.
void linear(GLenum target) {
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlOverlay::GlOverlay(Font& font) : font_(font), program_(kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Colour is four bytes; GL_TRUE scales them to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  // The atlas is coverage only: white glyphs whose alpha is the red channel.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  font_.atlas().GetTexDataAsAlpha8(&pixels, &w, &h);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  linear(GL_TEXTURE_2D);
  // Rows are tightly packed single bytes. With GL's default alignment of 4, a width not divisible
  // by 4 would shear the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

GlOverlay::~GlOverlay() {
  for (auto& [image, u] : images_) glDeleteTextures(1, &u.texture);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

// Maps a command's texture id to a GL texture. Anything other than the atlas id is taken to be the
// address of an Image that is still alive.
GLuint GlOverlay::texture(void* id) {
  if (id == font_.atlas().TexID) return fontTexture_;
  const auto* image = static_cast<const Image*>(id);
  Uploaded& u = images_[image];
  // Marked before the early return, so an unchanged image also survives dropUnused().
  u.usedFrame = frame_;
  // A new entry has texture 0 and falls through to the upload. A changed image keeps its texture
  // name and gets new storage, so its size may change too.
  if (u.texture && u.version == image->version) return u.texture;
  if (!u.texture) glGenTextures(1, &u.texture);
  glBindTexture(GL_TEXTURE_2D, u.texture);
  linear(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->rgba.data());
  u.version = image->version;
  return u.texture;
}

// An image no interface object showed this frame may be gone: forget its texture.
void GlOverlay::dropUnused() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.usedFrame == frame_) {
      ++it;
      continue;
    }
    // The GL texture has to go before the entry, which holds its name; erase() returns the next
    // valid iterator.
    glDeleteTextures(1, &it->second.texture);
    it = images_.erase(it);
  }
}

void GlOverlay::draw(const ImDrawList& list, glm::ivec2 screen) {
  // Advanced before any lookup, so marks from the previous draw no longer match.
  ++frame_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives 0.75, not
  // the 0.5 that the colour factors would give.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  program_.use();
  // Bottom and top are swapped so that y grows downwards, matching the pixel coordinates of the
  // list.
  program_.set("uProjection", glm::ortho(0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f));
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data,
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
               list.IdxBuffer.Data, GL_STREAM_DRAW);
  // ImGui can be built with 16-bit or 32-bit indices; the type follows the build.
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.ElemCount == 0) continue;
    const ImVec4 c = cmd.ClipRect;
    // An empty clip box shows nothing, and a negative width or height would make glScissor fail.
    if (c.z <= c.x || c.w <= c.y) continue;
    // Scissor boxes count from the bottom of the window.
    glScissor(static_cast<GLint>(c.x), static_cast<GLint>(static_cast<float>(screen.y) - c.w),
              static_cast<GLsizei>(c.z - c.x), static_cast<GLsizei>(c.w - c.y));
    // texture() may return a cached name without binding it, so the bind is needed here.
    glBindTexture(GL_TEXTURE_2D, texture(cmd.TextureId));
    // Indices count from the command's own first vertex. Adding VtxOffset lets lists with 16-bit
    // indices go past 65,536 vertices.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                             reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                             static_cast<GLint>(cmd.VtxOffset));
  }
  // Left on, the scissor would also clip later clears and blits.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  dropUnused();
}

}  // namespace party
