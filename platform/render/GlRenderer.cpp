/*
 * Runs a whole frame: the scene goes into an off-screen target at a scaled size, is stretched onto
 * the window, gets the overlay on top, is optionally copied to memory, and is then presented.
 * GlState holds the GL objects, so it is created and destroyed only after the surface's context
 * has been made current. The quality level is read again on each render(), so a change takes
 * effect on the next frame.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/app/Device.h"
#include "platform/render/Font.h"
#include "platform/render/GlOverlay.h"
#include "platform/render/GlScene.h"
#include "platform/render/GlSurface.h"
#include "platform/render/GlTarget.h"

namespace party {

struct GlState {
  explicit GlState(Font& font) : overlay(font) {}
  GlScene scene;
  GlOverlay overlay;
  GlTarget view{GlTarget::Kind::ColorDepth};
};

GlRenderer::GlRenderer(GlSurface& surface, const Device& device) : surface_(surface), device_(device) {
  surface_.makeCurrent();
  gl_ = std::make_unique<GlState>(font());
  software_ = isSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

GlRenderer::~GlRenderer() {
  surface_.makeCurrent();
  // GL deletes names in whichever context is current, so the state goes here, right after
  // makeCurrent().
  gl_.reset();
}

int GlRenderer::drawCalls() const {
  return gl_->scene.drawCalls();
}

glm::ivec2 GlRenderer::screenSize() const {
  return surface_.drawableSize();
}

void GlRenderer::render() {
  // A hidden window returns early, so lastFrame_ and the draw count keep the values of the last
  // frame drawn.
  if (!surface_.visible()) return;
  surface_.makeCurrent();
  const glm::ivec2 screen = glm::max(screenSize(), glm::ivec2(1));
  const QualitySettings chosen = qualitySettings(device_.qualityLevel());
  const QualitySettings q = software_ ? forSoftwareRenderer(chosen) : chosen;
  // A 1280 x 720 window at scale 0.75 gives 960 x 540. The lower limit of 1 keeps the target from
  // having an empty side.
  const glm::ivec2 scaled = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * q.resolutionScale)), glm::ivec2(1));

  // The 3D view is drawn at the quality's resolution, then stretched over the window.
  gl_->view.bind(scaled);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl_->scene.draw(*this, font(), gl_->overlay.fontTexture(), q, gl_->view.framebuffer(), scaled);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->view.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Drawn after the stretch and at window size, so the interface stays sharp at a low resolution
  // scale.
  if (Overlay* o = overlay())
    if (const ImDrawList* list = o->buildOverlay(font())) gl_->overlay.draw(*list, screen);
  // Must come before present(), because the back buffer's contents are not guaranteed after a
  // swap.
  if (keepFrames_) capture(screen);
  surface_.present();
}

void GlRenderer::capture(glm::ivec2 size) {
  lastFrame_.width = size.x;
  lastFrame_.height = size.y;
  lastFrame_.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame_.rgba.data());
  // GL rows run from the bottom; images from the top.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // Swaps row y with its mirror. With 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(
        lastFrame_.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
        lastFrame_.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
        lastFrame_.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size.y - 1 - y)));
  // Blending can leave partial alpha in the back buffer, and the saved picture should be opaque.
  for (std::size_t i = 3; i < lastFrame_.rgba.size(); i += 4) lastFrame_.rgba[i] = 255;
  ++lastFrame_.version;
}

}  // namespace party
