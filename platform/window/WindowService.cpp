/*
 * Drains SDL's event queue on each poll and turns it into calls on Input, App and the window.
 * Every event enters through handle, which passes window, key and pad events to handlers of their
 * own. The stick is read as a state once the queue is empty, and the vsync choice is brought up to
 * date last. Mouse and touch positions become drawable pixels before Input gets them. Minimised
 * and hidden are separate flags, and either one alone stops drawing and sound.
 */
#include "platform/window/WindowService.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/app/App.h"
#include "platform/audio/Audio.h"

namespace party {

namespace {

constexpr float kStickDeadZone = 0.15f;

// The key's name as the bindings know it; Tab with Shift held goes backwards.
std::string nameOf(const SDL_Keysym& k) {
  // Shift+Tab is a key name of its own, which is why handleKey has to release it separately.
  const std::string name = SDL_GetKeyName(k.sym);
  return k.sym == SDLK_TAB && (k.mod & KMOD_SHIFT) ? "Shift+" + name : name;
}

// B and Back both mean Key::Back. Buttons without a case give nullopt, and handleController drops
// them.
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
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Confirm;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::Punch;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Pause;
    default:
      return std::nullopt;
  }
}

// Touch fingers follow the mouse's finger 0.
int fingerOf(SDL_FingerID id) {
  // The unsigned cast and the modulo keep the result between 1 and 1000000 whatever the id, so it
  // never meets the mouse's 0: id 2000005 becomes 6.
  return 1 + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000u);
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped. Values past the
// dead zone are not rescaled: 4000 (about 0.12) gives 0, 8000 stays about 0.24.
float deadZoned(Sint16 raw) {
  const float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

}  // namespace

WindowService::WindowService(std::unique_ptr<GlWindow> window, App& app, Input& input)
    : window_(std::move(window)), app_(app), input_(input) {
  input_.addSource(*this);
  app_.device().onScreenAwake = [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
  // The callback only hears of later changes, so a request made before this service existed is
  // applied here.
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
  // Read after the events, so a pad opened or removed in this same poll already counts.
  readStick(input);
  followFrameRate();
}

// A computer's player minimises to answer a message: the game, and its match, go on unseen and
// unheard. Only closing the window sends the app to the background.
void WindowService::setBackground(bool minimised, bool hidden) {
  // Both flags are stored before they are combined: a window that is restored while still hidden
  // stays away.
  minimised_ = minimised;
  hidden_ = hidden;
  const bool away = minimised_ || hidden_;
  app_.setDrawing(!away);
  if (Audio* audio = app_.find<Audio>()) audio->setMuted(away);
}

// Closed, the app goes to the background as a phone's would (the match left, a reminder set),
// then ends.
void WindowService::close() {
  // The pause comes first, so the app has gone to the background before it is told to quit.
  app_.setPaused(true);
  app_.device().quit();
}

void WindowService::followFrameRate() {
  // Zero means not known yet, and the window is asked again on each poll until it gives a rate. At
  // 60 Hz a target of 0, 60 or 120 wants vsync, while 30 does not.
  if (refreshRate_ == 0) refreshRate_ = window_->refreshRate();
  const int target = app_.device().targetFrameRate();
  const bool want = refreshRate_ > 0 && (target <= 0 || target >= refreshRate_);
  if (want != askedVsync_) {
    askedVsync_ = want;
    window_->makeCurrent();  // the swap interval is the current context's
    // Counts as on only if the window accepted it. A refusal is not retried until the wish
    // changes, since askedVsync_ already holds it.
    vsync_ = window_->setVsync(want) && want;
  }
  app_.device().setVsyncRate(vsync_ ? refreshRate_ : 0);
}

void WindowService::handle(const SDL_Event& e, Input& input) {
  // Mouse events come in window points and fingers as fractions of the window, so each needs its
  // own factor: at scale 2 the mouse's (100, 50) is pixel (200, 100), and a finger at 0.5 of 1600
  // pixels is at 800.
  const glm::vec2 scale = window_->pixelsPerPoint();
  const glm::vec2 pixels = glm::vec2(window_->drawableSize());
  switch (e.type) {
    case SDL_QUIT:
      close();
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
      // SDL also makes mouse events out of touches. They are skipped here and below because the
      // finger events already report the same touch.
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
      // A press cancelled on focus loss has cleared mouseDown_, so its late release is not
      // reported as a touch up.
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
      // Each of these four events changes one flag and hands the other back as it was.
      setBackground(true, hidden_);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      setBackground(false, hidden_);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      setBackground(minimised_, true);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      setBackground(minimised_, false);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      refreshRate_ = 0;  // another display, perhaps another rate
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
      close();
      break;
    default:
      break;
  }
}

void WindowService::setClipboard(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void WindowService::handleKey(const SDL_Event& e, Input& input) {
  // Auto-repeat is dropped, so a held key gives one down and one up.
  if (e.key.repeat) return;
  const SDL_Keycode k = e.key.keysym.sym;
  if (e.type == SDL_KEYDOWN && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
    setFullscreen(!fullscreen());
    return;
  }
  // SDL sends no text event for Backspace, so it is passed on as a typed character, besides its
  // named key below.
  if (e.type == SDL_KEYDOWN && k == SDLK_BACKSPACE) input.type("\b");
  if (e.type == SDL_KEYDOWN) {
    input.namedKeyDown(nameOf(e.key.keysym));
  } else {
    // Shift may have changed while Tab was down: let go of both.
    if (k == SDLK_TAB) input.namedKeyUp("Shift+Tab");
    input.namedKeyUp(SDL_GetKeyName(k));
  }
}

void WindowService::handleController(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // The first pad stays in use and others are ignored while it is open. Here "which" is a
      // device index, but in the removal event it is an instance id, hence the lookup there.
      if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // readStick does nothing without a pad, so the last tilt would stay in Input if it were
        // not centred here.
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
