#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/Service.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/Keys.h"
#include "platform/input/Touch.h"
#include "platform/input/VirtualAxes.h"

namespace party {

class Input;

// Something that feeds events: the window's event pump, a recorded sequence in tests.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(Input& input) = 0;
};

// What the player does this frame. Events pushed at any time take effect at the next frame's
// input step, so every component of one frame sees the same touches and keys.
class Input : public Service {
 public:
  static constexpr int kMouseFinger = 0;

  struct Event {
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Named, Stick, Hover, Leave } kind;
    int finger = 0;
    glm::vec2 value{0.0f};
    Key key = Key::Up;
    std::string name;  // of the keyboard key, when it came by name
  };
  // Sees what the sources bring each frame, not what code pushes, so that a recording holds
  // the player's hands and a replay re-runs the code.
  class Tap {
   public:
    virtual ~Tap() = default;
    virtual void event(const Event& e) = 0;
    virtual void text(std::string_view typed) = 0;
  };
  void setTap(Tap* tap) { tap_ = tap; }
  void push(const Event& e) { queue_.push_back(e); }

  // Events, from sources or tests.
  void touchDown(int finger, glm::vec2 position);
  void touchMove(int finger, glm::vec2 position);
  void touchUp(int finger, glm::vec2 position);
  void touchCancel(int finger);
  // The mouse over the window with no button held, or gone from it (nullopt).
  void hover(std::optional<glm::vec2> position);
  void keyDown(Key key);
  void keyUp(Key key);
  // A keyboard key by name, through the bindings; a key bound to nothing is still seen by
  // pressedKeyName(). A key goes up as the key it went down as, whatever was rebound between.
  void namedKeyDown(const std::string& name);
  void namedKeyUp(const std::string& name);
  KeyBindings& bindings() { return bindings_; }
  const KeyBindings& bindings() const { return bindings_; }
  // The gamepad's left stick, -1..1 on each axis, y up.
  void setStick(glm::vec2 stick);
  // Text typed on the keyboard; '\b' stands for a backspace.
  void type(std::string_view text) { pendingText_ += text; }

  void addSource(InputSource& source);
  void removeSource(InputSource& source);

  // This frame's view. Touches that ended or were cancelled stay one frame with that phase.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // Where the mouse rests or is pressed, for hover looks; nullopt outside the window.
  std::optional<glm::vec2> pointer() const { return pointer_; }
  bool keyHeld(Key key) const { return held_[index(key)]; }
  bool keyPressed(Key key) const { return pressed_[index(key)]; }
  // The back key of a phone: the gamepad's Back and B, and Escape.
  bool backKeyHeld() const { return keyHeld(Key::Back) || keyHeld(Key::Pause); }
  // Takes the key from everyone else until it is let go: a press something has acted on.
  void consume(Key key);
  // The last keyboard key that went down this frame, by name; empty when none did.
  const std::string& pressedKeyName() const { return pressedName_; }
  // Keyboard and gamepad together, y up, length at most 1: what drives the local joystick.
  glm::vec2 direction() const;
  const std::string& typed() const { return typed_; }  // this frame's

  VirtualAxes& axes() { return axes_; }
  const VirtualAxes& axes() const { return axes_; }

  // What the player last played with: a press on the screen, a keyboard key, or the gamepad
  // (its buttons and stick). The on-screen controls are for the first.
  enum class Hands { Pointer, Keyboard, Gamepad };
  Hands hands() const { return hands_; }

  void pollInput() override;

 private:
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  Touch* find(int finger);
  void age();
  void apply(const Event& e);
  void end(int finger, glm::vec2 position, TouchPhase phase);
  struct PendingEnd {
    int finger;
    TouchPhase phase;
  };

  std::vector<InputSource*> sources_;
  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<PendingEnd> endNextFrame_;  // fingers that went down and up within one frame
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> releaseNextFrame_{};
  std::array<bool, kKeyCount> consumed_{};
  KeyBindings bindings_;
  std::vector<std::pair<std::string, Key>> namedDown_;
  std::string pressedName_;
  glm::vec2 stick_{0.0f};
  std::optional<glm::vec2> pointer_;
  std::string pendingText_, typed_;
  VirtualAxes axes_;
  Tap* tap_ = nullptr;
  Hands hands_ = Hands::Pointer;
};

}  // namespace party
