#pragma once
// The typed values of a state stream and their compact encoding. One view entry of a tick:
//   view id (varint) | count * 2 + delta (varint) | [delta: changed-value mask, 1 bit per value]
//   | type tags of the values sent, 3 bits each, packed low bits first | their payloads
// A full entry sends every value; a delta entry only those that differ from the same view in the
// baseline tick the receivers have acknowledged, and of a vector or rotation a mask byte of the
// components that differ, then only those. Tags: 0 false, 1 true (a bool costs its tag
// alone), 2 int32 (zigzag varint), 3 float32 (4 bytes), 4 vector (3 floats), 5 rotation (4 floats:
// w, x, y, z). Tags 6 and 7 are rejected.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/wire/Bytes.h"
#include "platform/net/wire/Wire.h"

namespace party::wire {

enum class ValueType : std::uint8_t { Bool, Int, Float, Vec3, Quat };

struct Value {
  ValueType type = ValueType::Bool;
  bool b = false;
  std::int32_t i = 0;
  std::array<float, 4> f{};  // Float uses f[0], Vec3 f[0..2], Quat f[0..3]

  static Value ofBool(bool v) { return {ValueType::Bool, v, 0, {}}; }
  static Value ofInt(std::int32_t v) { return {ValueType::Int, false, v, {}}; }
  static Value ofFloat(float v) { return {ValueType::Float, false, 0, {v, 0, 0, 0}}; }
  static Value ofVec3(const Vec3f& v) { return {ValueType::Vec3, false, 0, {v[0], v[1], v[2], 0}}; }
  static Value ofQuat(const Quatf& q) { return {ValueType::Quat, false, 0, q}; }
  // Bitwise for floats, so a NaN written arrives as the same NaN.
  friend bool operator==(const Value& a, const Value& b);
};

struct ViewEntry {
  std::uint32_t viewId = 0;
  std::vector<Value> values;  // full: all of them; delta: the changed ones, in order
  bool delta = false;
  std::uint32_t count = 0;               // values of the view
  std::vector<std::uint8_t> changed;     // delta: the places of values, ascending
  std::vector<std::uint8_t> components;  // delta: per value sent, the vector or rotation components sent
};

void writeEntry(Writer& w, std::uint32_t viewId, std::span<const Value> values);
// The shorter of the full entry and a delta against base (when base has as many values).
// Returns whether it wrote a delta.
bool writeEntryAgainst(Writer& w, std::uint32_t viewId, std::span<const Value> values, const std::vector<Value>* base);
// The view's values from a delta entry and its baseline; nothing when they do not fit together.
std::optional<std::vector<Value>> applyDelta(const ViewEntry& entry, const std::vector<Value>& base);
// One entry from the reader, or false when it is malformed (the reader is then failed too).
bool readEntry(Reader& r, ViewEntry& out);
// Every entry of a tick's entry bytes; nothing when any is malformed.
std::optional<std::vector<ViewEntry>> readEntries(ByteView entries);

// Where in each tick period the members of a room send, as a fraction of the period: the same for
// every member (so the server can pass their ticks on together) and spread over rooms (so a game
// server's load is even).
double tickPhase(std::string_view roomName);

// One sender's tick inside a TickDown.
struct TickSection {
  std::uint32_t sender = 0;
  std::uint64_t sendMs = 0;
  std::uint64_t baseBack = 0;
  ByteView entries;  // into the packet
};

// The header of a TickUp: the send time, the baseline of its delta entries, and the acknowledgements
// of the ticks this client has taken in (sender, send time of its latest complete tick).
struct TickUpHeader {
  std::uint64_t sendMs = 0;
  std::uint64_t baseBack = 0;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> acks;
};
void writeTickUpHeader(Writer& w, const TickUpHeader& h);
// Reads the header; the entries follow at the reader's position.
bool readTickUpHeader(Reader& r, TickUpHeader& h);
// A section's send time is written as the difference to the previous section's (0 for the first):
// a room's ticks are sent at nearly the same moment, so that costs a byte.
// baseBack: how many ms before sendMs the baseline of its delta entries was sent, 0 for none.
void appendSection(Bytes& packet, std::uint32_t sender, std::uint64_t sendMs, std::uint64_t previousMs,
                   std::uint64_t baseBack, ByteView entries);
// The sections of a TickDown's section bytes; nothing when they are malformed.
std::optional<std::vector<TickSection>> readSections(ByteView sections);

}  // namespace party::wire
