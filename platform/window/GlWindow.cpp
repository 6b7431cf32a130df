#include "platform/window/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <glm/common.hpp>

namespace party {

namespace {
// Starting and quitting use the same mask, which keeps SDL's counts balanced.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
}  // namespace

Status GlWindow::findDisplay() {
  // A video driver asked for by name (a console's, an off-screen one) is SDL's to judge.
  if (std::getenv("SDL_VIDEODRIVER")) return Done{};
  // Collects the variables that are set, for the failure message, in the form "DISPLAY=:0,
  // WAYLAND_DISPLAY=wayland-0".
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable))
      named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
  if (named.empty()) return Failure{"neither DISPLAY nor WAYLAND_DISPLAY is set"};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failure{std::string("SDL video: ") + SDL_GetError()};
  // Copied while video is still running, since SDL reports no current driver after the quit below.
  // A null name becomes an empty string.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Reaching no display, SDL falls back to drawing where nobody sees it.
  if (driver == "offscreen" || driver == "dummy") return Failure{"cannot open " + named};
  return Done{};
}

Result<std::unique_ptr<GlWindow>> GlWindow::open(const WindowOptions& options) {
  // Subsystems are counted by SDL, so sound and several windows can share them.
  if (SDL_InitSubSystem(kSubsystems) != 0) return Failure{std::string("SDL video: ") + SDL_GetError()};
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.size.x, options.size.y, flags);
  if (!w) {
    Failure why{std::string("window: ") + SDL_GetError()};
    SDL_QuitSubSystem(kSubsystems);
    return why;
  }
  SDL_GLContext context = SDL_GL_CreateContext(w);
  if (!context) {
    Failure why{std::string("OpenGL 3.3 core: ") + SDL_GetError()};
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(kSubsystems);
    return why;
  }
  SDL_GL_MakeCurrent(w, context);
  SDL_GL_SetSwapInterval(0);  // the App's clock paces the frames until the window asks for vsync
  std::unique_ptr<GlWindow> window(new GlWindow(w, context));
  if (options.fullscreen) window->setFullscreen(true);
  return window;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for, and the subsystems last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

unsigned GlWindow::id() const {
  return SDL_GetWindowID(window_);
}

glm::ivec2 GlWindow::drawableSize() const {
  glm::ivec2 s(0);
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

glm::vec2 GlWindow::pixelsPerPoint() const {
  glm::ivec2 points(1);
  SDL_GetWindowSize(window_, &points.x, &points.y);
  // A drawable 2560 wide in a window of 1280 points gives 2. The floor of 1 prevents a division by
  // zero.
  return glm::vec2(drawableSize()) / glm::vec2(glm::max(points, glm::ivec2(1)));
}

void GlWindow::makeCurrent() {
  // Skips the switch when this context is already current on the calling thread.
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

bool GlWindow::setVsync(bool on) {
  // SDL returns 0 on success and an error code when the interval isn't supported.
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

int GlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // A negative index means SDL could not tell the display; that and a failed mode query both give
  // 0.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// SDL's own desktop fullscreen asks the window manager; with none it leaves the window as it was
// while reporting the display's size, and loses the window's size on the way back.
void GlWindow::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (on) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
    Placement was;
    SDL_GetWindowPosition(window_, &was.position.x, &was.position.y);
    SDL_GetWindowSize(window_, &was.size.x, &was.size.y);
    windowed_ = was;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowResizable(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
  } else {
    const Placement was = *windowed_;
    windowed_.reset();
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, was.size.x, was.size.y);
    SDL_SetWindowPosition(window_, was.position.x, was.position.y);
  }
}

}  // namespace party
