#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keys.h"

namespace party {

// Which keyboard keys, by name ("W", "Up", "Escape", "Shift+Tab"), stand for the game's keys.
// Each direction and the punch have one key the player chooses (W, S, A, D and J at first); the
// arrows, Escape, Enter, Space and Tab keep their jobs and cannot be chosen. Space punches too.
class KeyBindings {
 public:
  KeyBindings();

  std::optional<Key> keyFor(std::string_view name) const;
  const std::string& chosen(Key key) const;
  // Gives the game key the keyboard key; a game key that had it takes the one given up. False,
  // with nothing changed, for a key with a fixed job, an empty name or a game key not chosen.
  bool choose(Key key, const std::string& name);

  // One line per chosen key, "Up=W".
  std::string text() const;
  // Nothing when the text is not what text() writes, with distinct keys; a file from before the
  // punch had a key of its own keeps the default punch key unless a direction took it.
  static std::optional<KeyBindings> parse(std::string_view text);

  bool operator==(const KeyBindings&) const = default;

 private:
  std::array<std::string, kChosenKeys> chosen_;
};

// What a chosen key is called on the settings panel and in the file: "Up", "Down", "Left",
// "Right", "Punch".
const char* chosenKeyName(Key key);

}  // namespace party
