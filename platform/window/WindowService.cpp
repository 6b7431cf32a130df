#include "platform/window/WindowService.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "platform/app/App.h"

namespace party {

namespace {

constexpr float kStickDeadZone = 0.15f;

std::optional<Key> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_w:
    case SDLK_UP:
      return Key::Up;
    case SDLK_s:
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_d:
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    default:
      return std::nullopt;
  }
}

std::optional<Key> buttonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Back;
    default:
      return std::nullopt;
  }
}

// Touch fingers follow the mouse's finger 0.
int fingerOf(SDL_FingerID id) {
  return 1 + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000u);
}

float deadZoned(Sint16 raw) {
  const float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

}  // namespace

WindowService::WindowService(std::unique_ptr<GlWindow> window, App& app, Input& input)
    : window_(std::move(window)), app_(app), input_(input) {
  input_.addSource(*this);
  app_.device().onScreenAwake = [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
  if (app_.device().screenAwake()) SDL_DisableScreenSaver();
}

WindowService::~WindowService() {
  app_.device().onScreenAwake = nullptr;
  input_.removeSource(*this);
  if (pad_) SDL_GameControllerClose(pad_);
}

void WindowService::poll(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  readStick(input);
}

void WindowService::handle(const SDL_Event& e, Input& input) {
  const glm::vec2 scale = window_->pixelsPerPoint();
  const glm::vec2 pixels = glm::vec2(window_->drawableSize());
  switch (e.type) {
    case SDL_QUIT:
      app_.device().quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == window_->id()) handleWindow(e, input);
      break;
    case SDL_TEXTINPUT:
      if (e.text.windowID == window_->id()) input.type(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.windowID == window_->id()) handleKey(e, input);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        input.touchDown(Input::kMouseFinger, glm::vec2(e.button.x, e.button.y) * scale);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
        input.touchMove(Input::kMouseFinger, glm::vec2(e.motion.x, e.motion.y) * scale);
      else if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.hover(glm::vec2(e.motion.x, e.motion.y) * scale);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        input.touchUp(Input::kMouseFinger, glm::vec2(e.button.x, e.button.y) * scale);
      }
      break;
    case SDL_FINGERDOWN:
      input.touchDown(fingerOf(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      break;
    case SDL_FINGERMOTION:
      input.touchMove(fingerOf(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      break;
    case SDL_FINGERUP:
      input.touchUp(fingerOf(e.tfinger.fingerId), glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      break;
    default:
      handleController(e, input);
      break;
  }
}

void WindowService::handleWindow(const SDL_Event& e, Input& input) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      app_.setPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      app_.setPaused(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      input.hover(std::nullopt);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A press the window no longer sees the end of is cancelled, not left hanging.
      if (mouseDown_) input.touchCancel(Input::kMouseFinger);
      mouseDown_ = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      app_.device().quit();
      break;
    default:
      break;
  }
}

void WindowService::setClipboard(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void WindowService::handleKey(const SDL_Event& e, Input& input) {
  if (e.key.repeat) return;
  const SDL_Keycode k = e.key.keysym.sym;
  if (e.type == SDL_KEYDOWN && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
    setFullscreen(!fullscreen());
    return;
  }
  if (e.type == SDL_KEYDOWN && k == SDLK_BACKSPACE) input.type("\b");
  if (auto key = keyOf(k)) e.type == SDL_KEYDOWN ? input.keyDown(*key) : input.keyUp(*key);
}

void WindowService::handleController(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        input.setStick(glm::vec2(0.0f));
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto key = buttonOf(e.cbutton.button))
        e.type == SDL_CONTROLLERBUTTONDOWN ? input.keyDown(*key) : input.keyUp(*key);
      break;
    default:
      break;
  }
}

void WindowService::readStick(Input& input) {
  if (!pad_) return;
  const float x = deadZoned(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
  const float y = deadZoned(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  input.setStick(glm::vec2(x, -y));  // the pad's y runs down
}

}  // namespace party
