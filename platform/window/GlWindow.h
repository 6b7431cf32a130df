#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Result.h"

struct SDL_Window;

namespace party {

struct WindowOptions {
  std::string title = "Party";
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
};

// An SDL window with its OpenGL 3.3 core context, current on this thread.
class GlWindow {
 public:
  // Whether a window could be opened at all, before anything is started: not in a session
  // without a display (no DISPLAY or WAYLAND_DISPLAY), nor where SDL cannot open one.
  static Status findDisplay();
  // The window, or why it could not be opened (no display, no OpenGL 3.3).
  static Result<std::unique_ptr<GlWindow>> open(const WindowOptions& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  unsigned id() const;
  glm::ivec2 drawableSize() const;
  // Window points to drawable pixels (they differ on high-density screens).
  glm::vec2 pixelsPerPoint() const;
  void makeCurrent();
  void swap();
  // Fullscreen is a borderless window over the whole display, which any X server gives at once,
  // window manager or not; leaving it puts back the window's own place and size.
  bool fullscreen() const { return windowed_.has_value(); }
  void setFullscreen(bool on);
  // False when the driver cannot switch vsync that way.
  bool setVsync(bool on);
  // Of the display the window is on; 0 when unknown.
  int refreshRate() const;

 private:
  GlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
  struct Placement {
    glm::ivec2 position, size;
  };
  SDL_Window* window_;
  void* context_;
  std::optional<Placement> windowed_;  // while fullscreen: where the window was
};

}  // namespace party
