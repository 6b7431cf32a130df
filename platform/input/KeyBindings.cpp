/*
 * Turns keyboard key names into game keys through two tables: a fixed one, and four names held per
 * object, one for each direction. keyFor() tries the fixed table first, and choose() and parse()
 * refuse its names, so a chosen key cannot be hidden behind a fixed one. text() and parse() share
 * one list of direction names. The numeric value of a direction's Key is the index into both that
 * list and the chosen names.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/base/Check.h"

namespace party {

namespace {

struct Fixed {
  std::string_view name;
  Key key;
};
// Names match whole and by case, so "escape" is not fixed. Several names may share one Key.
constexpr std::array<Fixed, 11> kFixed{{{"Up", Key::Up},
                                        {"Down", Key::Down},
                                        {"Left", Key::Left},
                                        {"Right", Key::Right},
                                        {"Escape", Key::Back},
                                        {"AC Back", Key::Back},
                                        {"Return", Key::Confirm},
                                        {"Keypad Enter", Key::Confirm},
                                        {"Space", Key::Confirm},
                                        {"Tab", Key::Next},
                                        {"Shift+Tab", Key::Previous}}};

// Must keep the order of Key, whose value is the index here: Left is 2, so it stands third.
constexpr std::array<const char*, kDirections> kDirectionNames{"Up", "Down", "Left", "Right"};

bool isFixed(std::string_view name) {
  return std::any_of(kFixed.begin(), kFixed.end(), [name](const Fixed& f) { return f.name == name; });
}

// Back is 4 and fails the check; a negative value becomes huge as std::size_t and fails too.
std::size_t indexOf(Key direction) {
  const auto i = static_cast<std::size_t>(direction);
  check(i < kDirections, "only the directions have keys to choose");
  return i;
}

}  // namespace

const char* directionName(Key direction) {
  return kDirectionNames[indexOf(direction)];
}

KeyBindings::KeyBindings() : chosen_{"W", "S", "A", "D"} {}

std::optional<Key> KeyBindings::keyFor(std::string_view name) const {
  for (const Fixed& f : kFixed)
    if (f.name == name) return f.key;
  for (std::size_t i = 0; i < kDirections; ++i)
    if (chosen_[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

const std::string& KeyBindings::chosen(Key direction) const {
  return chosen_[indexOf(direction)];
}

bool KeyBindings::choose(Key direction, const std::string& name) {
  // The range is tested before indexOf() is called, so Back gives false here and does not reach
  // its check.
  if (static_cast<std::size_t>(direction) >= kDirections || name.empty() || isFixed(name)) return false;
  std::string& mine = chosen_[indexOf(direction)];
  // With W, S, A, D, choosing S for Up first hands W to Down, then sets Up to S. The old key must
  // still be in mine during this loop.
  for (std::string& other : chosen_)
    if (&other != &mine && other == name) other = mine;
  mine = name;
  return true;
}

std::string KeyBindings::text() const {
  std::string out;
  for (std::size_t i = 0; i < kDirections; ++i) out += std::string(kDirectionNames[i]) + "=" + chosen_[i] + "\n";
  return out;
}

std::optional<KeyBindings> KeyBindings::parse(std::string_view text) {
  // An empty slot marks a direction not read yet, which exposes both repeated and missing lines
  // while letting them come in any order.
  std::array<std::optional<std::string>, kDirections> seen;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // Only the first '=' splits the line, so "Up==" binds Up to the key "=".
    const std::string direction = line.substr(0, eq);
    const std::string name = line.substr(eq + 1);
    const auto it = std::find(kDirectionNames.begin(), kDirectionNames.end(), direction);
    if (it == kDirectionNames.end() || name.empty() || isFixed(name)) return std::nullopt;
    auto& slot = seen[static_cast<std::size_t>(it - kDirectionNames.begin())];
    if (slot) return std::nullopt;
    slot = name;
  }
  KeyBindings b;
  for (std::size_t i = 0; i < kDirections; ++i) {
    if (!seen[i]) return std::nullopt;
    b.chosen_[i] = *seen[i];
  }
  // With a shared key, keyFor() would stop at the first direction and the second could not be
  // reached.
  for (std::size_t i = 0; i < kDirections; ++i)
    for (std::size_t j = i + 1; j < kDirections; ++j)
      if (b.chosen_[i] == b.chosen_[j]) return std::nullopt;
  return b;
}

}  // namespace party
