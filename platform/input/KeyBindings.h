#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keys.h"

namespace party {

// Which keyboard keys, by name ("W", "Up", "Escape", "Shift+Tab"), stand for the game's keys.
// Each direction has one key the player chooses (W, S, A, D at first); the arrows, Escape,
// Enter, Space and Tab keep their jobs and cannot be chosen.
class KeyBindings {
 public:
  KeyBindings();

  std::optional<Key> keyFor(std::string_view name) const;
  const std::string& chosen(Key direction) const;
  // Gives the direction the key; a direction that had it takes the one given up. False, with
  // nothing changed, for a key with a fixed job, an empty name or a key that is no direction.
  bool choose(Key direction, const std::string& name);

  // One line per direction, "Up=W".
  std::string text() const;
  // Nothing when the text is not the whole of what text() writes, with four distinct keys.
  static std::optional<KeyBindings> parse(std::string_view text);

  bool operator==(const KeyBindings&) const = default;

 private:
  std::array<std::string, kDirections> chosen_;
};

// What a direction is called on the settings panel and in the file: "Up", "Down", "Left", "Right".
const char* directionName(Key direction);

}  // namespace party
