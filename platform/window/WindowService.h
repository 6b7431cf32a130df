#pragma once
#include <memory>
#include <string>

#include <SDL_gamecontroller.h>

#include "platform/app/Service.h"
#include "platform/input/Input.h"
#include "platform/render/GlSurface.h"
#include "platform/window/GlWindow.h"

union SDL_Event;

namespace party {

class App;

// The desktop window as the game sees it: it feeds the mouse (as one finger), touches, keys
// and the gamepad to Input, neither draws nor sounds while minimised, sends the App to the
// background and closes it with the window, keeps the screen awake on request, switches
// fullscreen (F11, Alt+Enter), passes typed text on and sets the clipboard.
class WindowService final : public Service, public GlSurface, public InputSource {
 public:
  WindowService(std::unique_ptr<GlWindow> window, App& app, Input& input);
  ~WindowService() override;
  WindowService(const WindowService&) = delete;
  WindowService& operator=(const WindowService&) = delete;

  glm::ivec2 drawableSize() const override { return window_->drawableSize(); }
  void makeCurrent() override { window_->makeCurrent(); }
  void present() override { window_->swap(); }
  bool visible() const override { return !minimised_ && !hidden_; }
  void poll(Input& input) override;

  bool fullscreen() const { return window_->fullscreen(); }
  void setFullscreen(bool on) { window_->setFullscreen(on); }
  void setClipboard(const std::string& text);

 private:
  void close();
  void handle(const SDL_Event& e, Input& input);
  void handleWindow(const SDL_Event& e, Input& input);
  void handleKey(const SDL_Event& e, Input& input);
  void handleController(const SDL_Event& e, Input& input);
  void readStick(Input& input);
  void setBackground(bool minimised, bool hidden);
  // Vsync paces the frames when the frame-rate setting asks for the display's rate or more.
  void followFrameRate();

  std::unique_ptr<GlWindow> window_;
  App& app_;
  Input& input_;
  SDL_GameController* pad_ = nullptr;
  bool mouseDown_ = false;
  bool minimised_ = false;
  bool hidden_ = false;
  bool askedVsync_ = false;
  bool vsync_ = false;
  int refreshRate_ = 0;
};

}  // namespace party
