#include "platform/net/wire/TickCodec.h"

#include <bit>

namespace party::wire {
namespace {

constexpr std::uint8_t kTagFalse = 0, kTagTrue = 1, kTagInt = 2, kTagFloat = 3, kTagVec3 = 4, kTagQuat = 5;

std::uint8_t tagOf(const Value& v) {
  switch (v.type) {
    case ValueType::Bool: return v.b ? kTagTrue : kTagFalse;
    case ValueType::Int: return kTagInt;
    case ValueType::Float: return kTagFloat;
    case ValueType::Vec3: return kTagVec3;
    case ValueType::Quat: return kTagQuat;
  }
  return kTagFalse;
}

int floatsOf(ValueType t) { return t == ValueType::Float ? 1 : t == ValueType::Vec3 ? 3 : t == ValueType::Quat ? 4 : 0; }

}  // namespace

bool operator==(const Value& a, const Value& b) {
  if (a.type != b.type) return false;
  if (a.type == ValueType::Bool) return a.b == b.b;
  if (a.type == ValueType::Int) return a.i == b.i;
  for (int k = 0; k < floatsOf(a.type); ++k)
    if (std::bit_cast<std::uint32_t>(a.f[k]) != std::bit_cast<std::uint32_t>(b.f[k])) return false;
  return true;
}

void writeEntry(Writer& w, std::uint32_t viewId, std::span<const Value> values) {
  w.varint(viewId);
  w.varint(values.size());
  std::uint32_t acc = 0;
  int bits = 0;
  for (const Value& v : values) {
    acc |= static_cast<std::uint32_t>(tagOf(v)) << bits;
    bits += 3;
    while (bits >= 8) {
      w.u8(static_cast<std::uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) w.u8(static_cast<std::uint8_t>(acc));
  for (const Value& v : values) {
    if (v.type == ValueType::Int) w.svarint(v.i);
    for (int k = 0; k < floatsOf(v.type); ++k) w.f32(v.f[k]);
  }
}

bool readEntry(Reader& r, ViewEntry& out) {
  const std::uint64_t id = r.varint();
  const std::uint64_t n = r.varint();
  if (!r.ok() || id == 0 || id > kMaxViewId || n > kMaxValuesPerView) {
    r.fail();
    return false;
  }
  out.viewId = static_cast<std::uint32_t>(id);
  out.values.resize(static_cast<std::size_t>(n));
  const ByteView tags = r.raw((3 * n + 7) / 8);
  if (!r.ok()) return false;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t bit = 3 * k;
    std::uint32_t word = tags[bit / 8];
    if (bit / 8 + 1 < tags.size()) word |= static_cast<std::uint32_t>(tags[bit / 8 + 1]) << 8;
    const auto tag = static_cast<std::uint8_t>((word >> (bit % 8)) & 7);
    Value& v = out.values[k];
    switch (tag) {
      case kTagFalse: v = Value::ofBool(false); break;
      case kTagTrue: v = Value::ofBool(true); break;
      case kTagInt: v.type = ValueType::Int; break;
      case kTagFloat: v.type = ValueType::Float; break;
      case kTagVec3: v.type = ValueType::Vec3; break;
      case kTagQuat: v.type = ValueType::Quat; break;
      default: r.fail(); return false;
    }
  }
  // Unused high bits of the last tag byte must be zero, so one tick has one encoding.
  if (const std::size_t used = (3 * n) % 8; used != 0 && (tags.back() >> used) != 0) {
    r.fail();
    return false;
  }
  for (Value& v : out.values) {
    if (v.type == ValueType::Int) {
      const std::int64_t i = r.svarint();
      if (i < INT32_MIN || i > INT32_MAX) r.fail();
      v.i = static_cast<std::int32_t>(i);
    }
    for (int k = 0; k < floatsOf(v.type); ++k) v.f[k] = r.f32();
  }
  return r.ok();
}

std::optional<std::vector<ViewEntry>> readEntries(ByteView entries) {
  Reader r(entries);
  std::vector<ViewEntry> out;
  while (!r.atEnd()) {
    ViewEntry e;
    if (!readEntry(r, e)) return std::nullopt;
    out.push_back(std::move(e));
  }
  return out;
}

double tickPhase(std::string_view roomName) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : roomName) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return static_cast<double>(h % 1000) / 1000.0;
}

void appendSection(Bytes& packet, std::uint32_t sender, std::uint64_t sendMs, std::uint64_t previousMs, ByteView entries) {
  Writer w(packet);
  w.varint(sender);
  w.svarint(static_cast<std::int64_t>(sendMs - previousMs));
  w.varint(entries.size());
  w.raw(entries);
}

std::optional<std::vector<TickSection>> readSections(ByteView sections) {
  Reader r(sections);
  std::vector<TickSection> out;
  std::uint64_t previous = 0;
  while (r.ok() && !r.atEnd()) {
    TickSection s;
    const std::uint64_t sender = r.varint();
    s.sendMs = previous + static_cast<std::uint64_t>(r.svarint());
    previous = s.sendMs;
    const std::uint64_t n = r.varint();
    if (sender == 0 || sender > UINT32_MAX || n > r.remaining()) return std::nullopt;
    s.sender = static_cast<std::uint32_t>(sender);
    s.entries = r.raw(static_cast<std::size_t>(n));
    out.push_back(s);
  }
  if (!r.ok()) return std::nullopt;
  return out;
}

}  // namespace party::wire
