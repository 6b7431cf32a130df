/*
 * Packs the typed values of views into tick packets and unpacks them again. On the way out
 * writeEntryAgainst encodes an entry both in full and as a delta and keeps the shorter. On the way
 * in readSections cuts a packet up by sender, readEntries parses one sender's bytes, and
 * applyDelta joins a delta entry with its baseline. Both ends must hold the same baseline values,
 * since a delta carries only what differs from them. Malformed input comes back as false or
 * nullopt.
 */
#include "platform/net/wire/TickCodec.h"

#include <algorithm>
#include <bit>

namespace party::wire {
namespace {

// These numbers go over the wire and must fit the three bits that writeValues gives each tag.
constexpr std::uint8_t kTagFalse = 0, kTagTrue = 1, kTagInt = 2, kTagFloat = 3, kTagVec3 = 4, kTagQuat = 5;

std::uint8_t tagOf(const Value& v) {
  switch (v.type) {
    case ValueType::Bool:
      return v.b ? kTagTrue : kTagFalse;
    case ValueType::Int:
      return kTagInt;
    case ValueType::Float:
      return kTagFloat;
    case ValueType::Vec3:
      return kTagVec3;
    case ValueType::Quat:
      return kTagQuat;
  }
  return kTagFalse;
}

// Zero for Bool and Int, so the component loops skip them without a special case.
int floatsOf(ValueType t) {
  return t == ValueType::Float ? 1 : t == ValueType::Vec3 ? 3 : t == ValueType::Quat ? 4 : 0;
}

}  // namespace

bool operator==(const Value& a, const Value& b) {
  if (a.type != b.type) return false;
  if (a.type == ValueType::Bool) return a.b == b.b;
  if (a.type == ValueType::Int) return a.i == b.i;
  // Comparing bits makes 0.0 and -0.0 differ, so a change of sign alone is still sent.
  for (int k = 0; k < floatsOf(a.type); ++k)
    if (std::bit_cast<std::uint32_t>(a.f[k]) != std::bit_cast<std::uint32_t>(b.f[k])) return false;
  return true;
}

namespace {

// In a delta entry (bases given) a vector or rotation is sent as a mask of the components that
// changed, then those components: an avatar turning about the vertical axis sends two of four.
void writeValues(Writer& w, std::span<const Value* const> values, const std::vector<const Value*>* bases = nullptr) {
  // Tags collect here until a byte is full. True, int and float (1, 2, 3) add up to 1 + 16 + 192 =
  // 0xD1 in nine bits: 0xD1 goes out in the loop and the ninth bit as a final 0x00.
  std::uint32_t acc = 0;
  int bits = 0;
  for (const Value* v : values) {
    acc |= static_cast<std::uint32_t>(tagOf(*v)) << bits;
    bits += 3;
    while (bits >= 8) {
      w.u8(static_cast<std::uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) w.u8(static_cast<std::uint8_t>(acc));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value* v = values[i];
    if (v->type == ValueType::Int) w.svarint(v->i);
    const int n = floatsOf(v->type);
    // Starts with every component set: 7 for a vector, 15 for a rotation. It stays so in a full
    // entry, and in a delta whose base value has another type, since there is nothing to compare
    // with.
    std::uint8_t mask = static_cast<std::uint8_t>((1u << n) - 1);
    if (bases && n > 1) {
      const Value* base = (*bases)[i];
      if (base->type == v->type) {
        mask = 0;
        for (int k = 0; k < n; ++k)
          if (std::bit_cast<std::uint32_t>(v->f[k]) != std::bit_cast<std::uint32_t>(base->f[k]))
            mask |= static_cast<std::uint8_t>(1u << k);
      }
      // A vector with new x and z gets mask 5 and costs 1 + 8 bytes instead of 12. A lone float
      // has no mask byte, so readValues must apply the same n > 1 rule.
      w.u8(mask);
    }
    for (int k = 0; k < n; ++k)
      if (mask & (1u << k)) w.f32(v->f[k]);
  }
}

bool readValues(Reader& r, std::size_t n, std::vector<Value>& out, std::vector<std::uint8_t>* masks = nullptr) {
  out.resize(n);
  if (masks) masks->assign(n, 0);
  // Rounded up to whole bytes: three values need nine bits, so two bytes. All tags come before the
  // first payload, so the types are known before any payload is read.
  const ByteView tags = r.raw((3 * n + 7) / 8);
  if (!r.ok()) return false;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t bit = 3 * k;
    std::uint32_t word = tags[bit / 8];
    // A tag can straddle two bytes: the third one starts at bit 6 and ends in the next byte.
    if (bit / 8 + 1 < tags.size()) word |= static_cast<std::uint32_t>(tags[bit / 8 + 1]) << 8;
    const auto tag = static_cast<std::uint8_t>((word >> (bit % 8)) & 7);
    Value& v = out[k];
    switch (tag) {
      case kTagFalse:
        v = Value::ofBool(false);
        break;
      case kTagTrue:
        v = Value::ofBool(true);
        break;
      case kTagInt:
        v = Value::ofInt(0);
        break;
      case kTagFloat:
        v = Value::ofFloat(0);
        break;
      case kTagVec3:
        v = Value::ofVec3({});
        break;
      case kTagQuat:
        v = Value::ofQuat({});
        break;
      default:
        r.fail();
        return false;
    }
  }
  // Unused high bits of the last tag byte must be zero, so one tick has one encoding.
  if (const std::size_t used = (3 * n) % 8; used != 0 && (tags.back() >> used) != 0) {
    r.fail();
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    Value& v = out[i];
    if (v.type == ValueType::Int) {
      const std::int64_t x = r.svarint();
      // Checked in 64 bits, before the narrowing below could hide an overflow. After a failure the
      // loop runs on with zero values, and the final ok() rejects the entry.
      if (x < INT32_MIN || x > INT32_MAX) r.fail();
      v.i = static_cast<std::int32_t>(x);
    }
    const int floats = floatsOf(v.type);
    std::uint8_t mask = static_cast<std::uint8_t>((1u << floats) - 1);
    if (masks && floats > 1) {
      const std::uint8_t m = r.u8();
      // A bit beyond the type's components, such as bit 3 for a vector, is an error.
      if (m & ~mask) r.fail();
      mask = m;
      (*masks)[i] = m;
    }
    for (int k = 0; k < floats; ++k)
      if (mask & (1u << k)) v.f[k] = r.f32();
  }
  return r.ok();
}

}  // namespace

void writeEntry(Writer& w, std::uint32_t viewId, std::span<const Value> values) {
  w.varint(viewId);
  // The low bit is the delta flag, here 0: five values are written as 10, and as 11 in a delta.
  w.varint(values.size() << 1);
  std::vector<const Value*> all;
  for (const Value& v : values) all.push_back(&v);
  writeValues(w, all);
}

bool writeEntryAgainst(Writer& w, std::uint32_t viewId, std::span<const Value> values, const std::vector<Value>* base) {
  Bytes full;
  Writer fw(full);
  writeEntry(fw, viewId, values);
  // Places in a delta refer to the baseline by index, so the counts must agree.
  if (!base || base->size() != values.size()) {
    w.raw(full);
    return false;
  }
  Bytes delta;
  Writer dw(delta);
  dw.varint(viewId);
  dw.varint((values.size() << 1) | 1);
  std::vector<const Value*> changed, bases;
  for (std::size_t byte = 0; byte < (values.size() + 7) / 8; ++byte) {
    std::uint8_t mask = 0;
    // Value k owns bit k % 8 of byte k / 8: with ten values, changes at 1 and 9 give the mask
    // bytes 0x02 0x02. changed and bases grow together, because writeValues pairs them by index.
    for (std::size_t k = byte * 8; k < std::min(values.size(), byte * 8 + 8); ++k)
      if (!(values[k] == (*base)[k])) {
        mask |= static_cast<std::uint8_t>(1u << (k % 8));
        changed.push_back(&values[k]);
        bases.push_back(&(*base)[k]);
      }
    dw.u8(mask);
  }
  writeValues(dw, changed, &bases);
  // A tie goes to the full entry, which needs no baseline. An unchanged single bool with a small
  // view id takes three bytes either way and is sent in full.
  const bool useDelta = delta.size() < full.size();
  w.raw(useDelta ? ByteView(delta) : ByteView(full));
  return useDelta;
}

bool readEntry(Reader& r, ViewEntry& out) {
  const std::uint64_t id = r.varint();
  const std::uint64_t head = r.varint();
  const std::uint64_t n = head >> 1;
  // The limits are tested before the narrowing casts and before n sizes a vector.
  if (!r.ok() || id == 0 || id > kMaxViewId || n > kMaxValuesPerView) {
    r.fail();
    return false;
  }
  out.viewId = static_cast<std::uint32_t>(id);
  out.count = static_cast<std::uint32_t>(n);
  out.delta = (head & 1) != 0;
  out.changed.clear();
  if (!out.delta) return readValues(r, static_cast<std::size_t>(n), out.values);
  const ByteView mask = r.raw(static_cast<std::size_t>((n + 7) / 8));
  if (!r.ok()) return false;
  // Places are stored in one byte, so kMaxValuesPerView must not exceed 256.
  for (std::size_t k = 0; k < n; ++k)
    if (mask[k / 8] & (1u << (k % 8))) out.changed.push_back(static_cast<std::uint8_t>(k));
  // A set bit past the last value would name a place outside the view. With this check each entry
  // of changed stays below count, which applyDelta relies on when it indexes.
  if (n % 8 != 0 && (mask.back() >> (n % 8)) != 0) {
    r.fail();
    return false;
  }
  return readValues(r, out.changed.size(), out.values, &out.components);
}

std::optional<std::vector<Value>> applyDelta(const ViewEntry& entry, const std::vector<Value>& base) {
  // With base.size() equal to count, the places that readEntry accepted are in range for the copy.
  if (!entry.delta || base.size() != entry.count || entry.values.size() != entry.changed.size()) return std::nullopt;
  std::vector<Value> out = base;
  for (std::size_t k = 0; k < entry.changed.size(); ++k) {
    const Value& v = entry.values[k];
    Value& into = out[entry.changed[k]];
    const int floats = floatsOf(v.type);
    const auto all = static_cast<std::uint8_t>((1u << floats) - 1);
    // A value that arrived complete replaces the old one, type included. A partial one falls
    // through and merges into the baseline's components.
    if (floats < 2 || entry.components[k] == all) {
      into = v;
      continue;
    }
    if (into.type != v.type) return std::nullopt;  // only whole values may change type
    for (int c = 0; c < floats; ++c)
      if (entry.components[k] & (1u << c)) into.f[c] = v.f[c];
  }
  return out;
}

void writeTickUpHeader(Writer& w, const TickUpHeader& h) {
  w.varint(h.sendMs);
  w.varint(h.baseBack);
  w.varint(h.acks.size());
  for (const auto& [sender, ms] : h.acks) {
    w.varint(sender);
    // Signed, because an acknowledged time may lie after sendMs: with sendMs 1000, an ack of 950
    // is written as 50 and one of 1010 as -10.
    w.svarint(static_cast<std::int64_t>(h.sendMs - ms));
  }
}

bool readTickUpHeader(Reader& r, TickUpHeader& h) {
  h.sendMs = r.varint();
  h.baseBack = r.varint();
  const std::uint64_t n = r.varint();
  // A baseBack above sendMs would put the baseline before time zero. The bound on n limits the
  // loop below, which does not stop at a failure.
  if (!r.ok() || n > kMaxPlayers || h.baseBack > h.sendMs) {
    r.fail();
    return false;
  }
  h.acks.clear();
  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint64_t sender = r.varint();
    const std::int64_t back = r.svarint();
    if (sender == 0 || sender > UINT32_MAX) r.fail();
    h.acks.emplace_back(static_cast<std::uint32_t>(sender), h.sendMs - static_cast<std::uint64_t>(back));
  }
  return r.ok();
}

std::optional<std::vector<ViewEntry>> readEntries(ByteView entries) {
  Reader r(entries);
  std::vector<ViewEntry> out;
  // Entries have no count in front; the end of the bytes ends the list. Empty input gives an empty
  // list, not nullopt.
  while (!r.atEnd()) {
    ViewEntry e;
    if (!readEntry(r, e)) return std::nullopt;
    out.push_back(std::move(e));
  }
  return out;
}

double tickPhase(std::string_view roomName) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // The cast keeps bytes above 0x7f the same whether char is signed or not, so members on
  // different platforms get the same phase.
  for (char c : roomName) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // Steps of a thousandth, from 0 to 0.999: a hash of 2166136261 gives 0.261.
  return static_cast<double>(h % 1000) / 1000.0;
}

void appendSection(Bytes& packet, std::uint32_t sender, std::uint64_t sendMs, std::uint64_t previousMs,
                   std::uint64_t baseBack, ByteView entries) {
  Writer w(packet);
  w.varint(sender);
  // The caller must pass the send time of the section just before this one, as readSections adds
  // the differences up in order. 5000 after 4990 costs one byte.
  w.svarint(static_cast<std::int64_t>(sendMs - previousMs));
  w.varint(baseBack);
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
    // Unsigned addition wraps, so a negative difference steps back correctly.
    s.sendMs = previous + static_cast<std::uint64_t>(r.svarint());
    previous = s.sendMs;
    s.baseBack = r.varint();
    const std::uint64_t n = r.varint();
    // remaining() is 0 once the reader has failed. A failure that passes here with n = 0 is caught
    // after the loop.
    if (sender == 0 || sender > UINT32_MAX || n > r.remaining()) return std::nullopt;
    s.sender = static_cast<std::uint32_t>(sender);
    // A view into the packet, not a copy: the packet's bytes must outlive the sections.
    s.entries = r.raw(static_cast<std::size_t>(n));
    out.push_back(s);
  }
  if (!r.ok()) return std::nullopt;
  return out;
}

}  // namespace party::wire
