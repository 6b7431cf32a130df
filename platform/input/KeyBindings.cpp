/*
 * Translates keyboard key names into game keys by two lookups: a constant table of fixed names,
 * then five chosen names in an array indexed by Key value. Both choose() and parse() refuse fixed
 * names and keep the chosen ones distinct. Saved text is read into a fresh object, handed out only
 * once the whole text has passed.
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
constexpr std::array<Fixed, 12> kFixed{{{"Up", Key::Up},
                                        {"Down", Key::Down},
                                        {"Left", Key::Left},
                                        {"Right", Key::Right},
                                        {"Escape", Key::Pause},
                                        {"AC Back", Key::Back},
                                        {"Return", Key::Confirm},
                                        {"Keypad Enter", Key::Confirm},
                                        {"Space", Key::Confirm},
                                        {"Tab", Key::Next},
                                        {"Shift+Tab", Key::Previous}}};

// Indexed by Key value, so the order must follow the enum. parse() looks these strings up too, so
// renaming one makes it refuse text saved earlier.
constexpr std::array<const char*, kChosenKeys> kChosenNames{"Up", "Down", "Left", "Right", "Punch"};
constexpr std::size_t kPunch = static_cast<std::size_t>(Key::Punch);

bool isFixed(std::string_view name) {
  return std::any_of(kFixed.begin(), kFixed.end(), [name](const Fixed& f) { return f.name == name; });
}

std::size_t indexOf(Key key) {
  const auto i = static_cast<std::size_t>(key);
  check(i < kChosenKeys, "only the directions and the punch have keys to choose");
  return i;
}

}  // namespace

const char* chosenKeyName(Key key) {
  return kChosenNames[indexOf(key)];
}

KeyBindings::KeyBindings() : chosen_{"W", "S", "A", "D", "J"} {}

std::optional<Key> KeyBindings::keyFor(std::string_view name) const {
  for (const Fixed& f : kFixed)
    if (f.name == name) return f.key;
  for (std::size_t i = 0; i < kChosenKeys; ++i)
    if (chosen_[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

const std::string& KeyBindings::chosen(Key key) const {
  return chosen_[indexOf(key)];
}

bool KeyBindings::choose(Key key, const std::string& name) {
  // The range test comes first so that Back, value 5, gives false instead of reaching the check in
  // indexOf().
  if (static_cast<std::size_t>(key) >= kChosenKeys || name.empty() || isFixed(name)) return false;
  std::string& mine = chosen_[indexOf(key)];
  // Must run before mine is overwritten, as the other holder takes the old name: from the
  // defaults, giving S to Up leaves Down with W.
  for (std::string& other : chosen_)
    if (&other != &mine && other == name) other = mine;
  mine = name;
  return true;
}

std::string KeyBindings::text() const {
  std::string out;
  for (std::size_t i = 0; i < kChosenKeys; ++i) out += std::string(kChosenNames[i]) + "=" + chosen_[i] + "\n";
  return out;
}

std::optional<KeyBindings> KeyBindings::parse(std::string_view text) {
  // Kept apart from the defaults in b, so that a repeated or missing line can be told from a
  // default.
  std::array<std::optional<std::string>, kChosenKeys> seen;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Splits at the first '=', so "Up==" chooses the key named "=".
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, eq);
    const std::string name = line.substr(eq + 1);
    const auto it = std::find(kChosenNames.begin(), kChosenNames.end(), key);
    if (it == kChosenNames.end() || name.empty() || isFixed(name)) return std::nullopt;
    auto& slot = seen[static_cast<std::size_t>(it - kChosenNames.begin())];
    if (slot) return std::nullopt;
    slot = name;
  }
  KeyBindings b;
  for (std::size_t i = 0; i < kChosenKeys; ++i) {
    if (seen[i]) {
      b.chosen_[i] = *seen[i];
    } else if (i != kPunch) {
      return std::nullopt;
    }
  }
  // A file from before the punch had a key: the first of these no direction took (four cannot
  // take five).
  const auto directionsEnd = b.chosen_.begin() + kPunch;
  // The search stops before the punch's own slot, which still holds the default J and would make J
  // look taken. With Up=J and no Punch line, K is chosen.
  for (const char* spare : {"J", "K", "L", "H", "F"})
    if (!seen[kPunch] && std::find(b.chosen_.begin(), directionsEnd, spare) == directionsEnd) {
      b.chosen_[kPunch] = spare;
      break;
    }
  // A name given to two keys is refused here, not swapped as in choose().
  for (std::size_t i = 0; i < kChosenKeys; ++i)
    for (std::size_t j = i + 1; j < kChosenKeys; ++j)
      if (b.chosen_[i] == b.chosen_[j]) return std::nullopt;
  return b;
}

}  // namespace party
