#pragma once
// The fixed codes of the recording format, shared by its writer and reader. Codes never change
// meaning: an enum reordered in the code breaks no recording.
#include <cstdint>
#include <optional>

#include "platform/input/Input.h"
#include "platform/net/wire/MemoryNetwork.h"

namespace party::replay {

inline constexpr char kMagic[8] = {'P', 'A', 'R', 'T', 'Y', 'R', 'E', 'C'};
inline constexpr std::size_t kHeaderSize = 10;  // the magic and the version
inline constexpr std::size_t kBlockHeader = 8;  // compressed length, CRC-32

enum class RecordKind : std::uint8_t {
  Setup = 1,
  Save = 2,
  Connect = 3,
  Poll = 4,
  RoundTrip = 5,
  Input = 6,
  Text = 7,
  Action = 8,
  Result = 9,
  Frame = 10,
  End = 11,
  HttpAnswer = 12,
};

std::uint8_t eventCode(wire::NetEvent::Type type);
std::optional<wire::NetEvent::Type> eventType(std::uint8_t code);
std::uint8_t inputCode(Input::Event::Kind kind);
std::optional<Input::Event::Kind> inputKind(std::uint8_t code);
std::optional<std::uint8_t> keyCode(Key key);
std::optional<Key> keyOfCode(std::uint8_t code);

}  // namespace party::replay
