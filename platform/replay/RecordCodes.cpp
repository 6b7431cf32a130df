/*
 * Translates event types, input kinds and keys to the one-byte codes of a recording and back. Each
 * enum has one table of pairs, and both directions search that same table. The small functions at
 * the end choose the table and differ in how they treat a miss: an unknown code comes back empty,
 * and so does a key without a row, while event types and input kinds must be listed.
 */
#include "platform/replay/RecordCodes.h"

#include <array>
#include <utility>

namespace party::replay {

namespace {
using Type = wire::NetEvent::Type;
using Kind = Input::Event::Kind;

// The codes are written out rather than cast from the enum. None is 0, so eventType(0) finds
// nothing, and neither does eventType(4).
constexpr std::array<std::pair<Type, std::uint8_t>, 3> kEvents{
    {{Type::Connected, 1}, {Type::Received, 2}, {Type::Disconnected, 3}}};
constexpr std::array<std::pair<Kind, std::uint8_t>, 10> kInputs{{{Kind::Down, 1},
                                                                 {Kind::Move, 2},
                                                                 {Kind::Up, 3},
                                                                 {Kind::Cancel, 4},
                                                                 {Kind::KeyDown, 5},
                                                                 {Kind::KeyUp, 6},
                                                                 {Kind::Stick, 7},
                                                                 {Kind::Named, 8},
                                                                 {Kind::Hover, 9},
                                                                 {Kind::Leave, 10}}};
constexpr std::array<std::pair<Key, std::uint8_t>, 10> kKeys{{{Key::Up, 1},
                                                             {Key::Down, 2},
                                                             {Key::Left, 3},
                                                             {Key::Right, 4},
                                                             {Key::Back, 5},
                                                             {Key::Confirm, 6},
                                                             {Key::Next, 7},
                                                             {Key::Previous, 8},
                                                             {Key::Punch, 9},
                                                             {Key::Pause, 10}}};

template <class E, std::size_t N>
std::optional<std::uint8_t> codeOf(const std::array<std::pair<E, std::uint8_t>, N>& table, E value) {
  for (const auto& [v, code] : table)
    if (v == value) return code;
  return std::nullopt;
}
// The first match wins, so a code given to two values would read back as the earlier one only.
template <class E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, std::uint8_t>, N>& table, std::uint8_t code) {
  for (const auto& [v, c] : table)
    if (c == code) return v;
  return std::nullopt;
}
}  // namespace

// The result is dereferenced without a test: a type passed in must have a row in kEvents.
// inputCode asks the same of kInputs.
std::uint8_t eventCode(Type type) { return *codeOf(kEvents, type); }
std::optional<Type> eventType(std::uint8_t code) { return valueOf(kEvents, code); }
std::uint8_t inputCode(Kind kind) { return *codeOf(kInputs, kind); }
std::optional<Kind> inputKind(std::uint8_t code) { return valueOf(kInputs, code); }
std::optional<std::uint8_t> keyCode(Key key) { return codeOf(kKeys, key); }
std::optional<Key> keyOfCode(std::uint8_t code) { return valueOf(kKeys, code); }

}  // namespace party::replay
