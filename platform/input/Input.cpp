/*
 * Turns queued input events into one stable view per frame. Sources and code push events into
 * queue_ at any time; pollInput polls the sources, ages last frame's state and then applies the
 * queue in order. A press or tap that begins and ends within one frame is still seen, with its end
 * put off to the next frame. consume and the record of named keys that are down act at once
 * instead of waiting for the queue.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/base/Check.h"

namespace party {

void Input::touchDown(int finger, glm::vec2 position) {
  queue_.push_back({Event::Kind::Down, finger, position, Key::Up, {}});
}
void Input::touchMove(int finger, glm::vec2 position) {
  queue_.push_back({Event::Kind::Move, finger, position, Key::Up, {}});
}
void Input::touchUp(int finger, glm::vec2 position) {
  queue_.push_back({Event::Kind::Up, finger, position, Key::Up, {}});
}
void Input::touchCancel(int finger) {
  queue_.push_back({Event::Kind::Cancel, finger, {}, Key::Up, {}});
}
void Input::hover(std::optional<glm::vec2> position) {
  queue_.push_back(
      {position ? Event::Kind::Hover : Event::Kind::Leave, kMouseFinger, position.value_or(glm::vec2(0)), Key::Up, {}});
}
void Input::keyDown(Key key) {
  queue_.push_back({Event::Kind::KeyDown, 0, {}, key, {}});
}
void Input::keyUp(Key key) {
  queue_.push_back({Event::Kind::KeyUp, 0, {}, key, {}});
}
// A repeat of a key that is already down goes on as Named, like an unbound key: it shows in
// pressedKeyName but presses nothing.
void Input::namedKeyDown(const std::string& name) {
  const std::optional<Key> key = bindings_.keyFor(name);
  if (key && std::none_of(namedDown_.begin(), namedDown_.end(), [&name](const auto& d) { return d.first == name; })) {
    namedDown_.emplace_back(name, *key);
    queue_.push_back({Event::Kind::KeyDown, 0, {}, *key, name});
  } else {
    queue_.push_back({Event::Kind::Named, 0, {}, Key::Up, name});
  }
}

// If two names are bound to Key::Up and both are down, letting go of the first sends nothing and
// the second sends the KeyUp. The key comes from namedDown_, since the bindings may have changed.
void Input::namedKeyUp(const std::string& name) {
  const auto it =
      std::find_if(namedDown_.begin(), namedDown_.end(), [&name](const auto& d) { return d.first == name; });
  if (it == namedDown_.end()) return;
  const Key key = it->second;
  namedDown_.erase(it);
  // Another key bound to the same game key may still hold it.
  if (std::none_of(namedDown_.begin(), namedDown_.end(), [key](const auto& d) { return d.second == key; })) keyUp(key);
}

// Code that asks later in the same frame no longer sees the key. The mark blocks further KeyDowns
// until a KeyUp clears it; when the release is already in, no such KeyUp is due and a mark would
// swallow the next press.
void Input::consume(Key key) {
  // A key already let go this frame has nothing left to take.
  consumed_[index(key)] = !releaseNextFrame_[index(key)];
  held_[index(key)] = false;
  pressed_[index(key)] = false;
  releaseNextFrame_[index(key)] = false;
}

void Input::setStick(glm::vec2 stick) {
  queue_.push_back({Event::Kind::Stick, 0, stick, Key::Up, {}});
}

// Only the address is kept, so a source must be removed before it is destroyed.
void Input::addSource(InputSource& source) {
  sources_.push_back(&source);
}
void Input::removeSource(InputSource& source) {
  std::erase(sources_, &source);
}

const Touch& Input::touch(int index) const {
  check(index >= 0 && index < touchCount(), "touch index out of range");
  return touches_[static_cast<std::size_t>(index)];
}

glm::vec2 Input::direction() const {
  const auto axis = [this](Key plus, Key minus) {
    return (keyHeld(plus) ? 1.0f : 0.0f) - (keyHeld(minus) ? 1.0f : 0.0f);
  };
  glm::vec2 d = glm::vec2(axis(Key::Right, Key::Left), axis(Key::Up, Key::Down)) + stick_;
  const float length = glm::length(d);
  // Right and Up give (1, 1) of length 1.41, cut to about (0.71, 0.71). Shorter vectors pass
  // unchanged, so a half-pushed stick stays half and zero is not divided.
  return length > 1.0f ? d / length : d;
}

void Input::pollInput() {
  // Marks where this poll begins, so that the tap does not get what code pushed earlier.
  const std::size_t fromEvent = queue_.size(), fromText = pendingText_.size();
  for (InputSource* s : sources_) s->poll(*this);
  if (tap_) {
    for (std::size_t i = fromEvent; i < queue_.size(); ++i) tap_->event(queue_[i]);
    if (pendingText_.size() > fromText) tap_->text(std::string_view(pendingText_).substr(fromText));
  }
  // Must come before apply, or it would turn this frame's new touches Stationary and wipe its key
  // presses.
  age();
  typed_ = std::exchange(pendingText_, {});
  pressedName_.clear();
  const auto batch = std::move(queue_);
  queue_.clear();
  for (const Event& e : batch) apply(e);
}

Touch* Input::find(int finger) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger == finger; });
  return it == touches_.end() ? nullptr : &*it;
}

// Moves last frame's state on: finished touches leave, moving ones rest until they move again.
void Input::age() {
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  // Comes after the erase above, so a touch ended here is seen for this frame and leaves in the
  // next.
  for (const PendingEnd& p : endNextFrame_)
    if (Touch* t = find(p.finger)) t->phase = p.phase;
  endNextFrame_.clear();
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    pressed_[k] = false;
    if (releaseNextFrame_[k]) held_[k] = false;
    releaseNextFrame_[k] = false;
  }
}

void Input::end(int finger, glm::vec2 position, TouchPhase phase) {
  Touch* t = find(finger);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
  t->position = position;
  // A tap inside one frame still shows its beginning; it ends in the next frame.
  if (t->phase == TouchPhase::Began)
    endNextFrame_.push_back({finger, phase});
  else
    t->phase = phase;
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Hover:
      pointer_ = e.value;
      break;
    case Event::Kind::Leave:
      pointer_.reset();
      break;
    case Event::Kind::Down:
      hands_ = Hands::Pointer;
      if (e.finger == kMouseFinger) pointer_ = e.value;
      // A finger down again within the frame starts a new touch, which an end still pending from
      // the old one would finish in the next frame.
      std::erase_if(endNextFrame_, [&e](const PendingEnd& p) { return p.finger == e.finger; });
      if (Touch* t = find(e.finger))
        *t = Touch{e.finger, e.value, e.value, TouchPhase::Began};
      else
        touches_.push_back(Touch{e.finger, e.value, e.value, TouchPhase::Began});
      break;
    case Event::Kind::Move:
      if (e.finger == kMouseFinger) pointer_ = e.value;
      if (Touch* t = find(e.finger);
          t && t->position != e.value &&
          (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved || t->phase == TouchPhase::Stationary)) {
        t->position = e.value;
        // Began outlasts a move in the same frame, so the start of the touch is not missed.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      break;
    case Event::Kind::Up:
      end(e.finger, e.value, TouchPhase::Ended);
      break;
    case Event::Kind::Cancel:
      // A cancel carries no position, so the last known one stays.
      if (Touch* t = find(e.finger)) end(e.finger, t->position, TouchPhase::Cancelled);
      break;
    case Event::Kind::Named:
      hands_ = Hands::Keyboard;
      pressedName_ = e.name;
      break;
    case Event::Kind::KeyDown:
      // Keys by name come from the keyboard, the others from the gamepad's buttons.
      hands_ = e.name.empty() ? Hands::Gamepad : Hands::Keyboard;
      if (!e.name.empty()) pressedName_ = e.name;
      if (consumed_[index(e.key)]) break;
      // Only the change from up to held is a press, so repeated KeyDowns do not press again.
      if (!held_[index(e.key)]) pressed_[index(e.key)] = true;
      held_[index(e.key)] = true;
      // Down, up and down in one frame leave the key held: the second down calls off the release.
      releaseNextFrame_[index(e.key)] = false;
      break;
    case Event::Kind::KeyUp:
      consumed_[index(e.key)] = false;
      // A key pressed and let go within one frame is still seen held for that frame.
      if (pressed_[index(e.key)])
        releaseNextFrame_[index(e.key)] = true;
      else
        held_[index(e.key)] = false;
      break;
    case Event::Kind::Stick:
      // A centred stick does not count as playing, or reports from a resting gamepad would take
      // over from touch.
      if (e.value != glm::vec2(0.0f)) hands_ = Hands::Gamepad;
      stick_ = e.value;
      break;
  }
}

}  // namespace party
