/*
 * Each call appends one record or value to the caller's vector, and every number is broken into
 * single bytes by byte() on the way. Nothing here remembers what was written before, so the caller
 * keeps the order: the header first, then the member values straight after their class record in
 * the order declared, and messageEnd() last.
 */
#include "game/progress/NrbfWriter.h"

#include <bit>

#include "platform/base/Check.h"

namespace party::nrbf {

void Writer::header(std::int32_t rootId, std::int32_t headerId) {
  record(RecordType::SerializedStreamHeader);
  int32(rootId);
  int32(headerId);
  int32(1);  // major version
  int32(0);  // minor version
}

void Writer::library(std::int32_t libraryId, std::string_view name) {
  record(RecordType::BinaryLibrary);
  int32(libraryId);
  lengthPrefixed(name);
}

void Writer::classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                      std::span<const TypedMember> members, std::int32_t libraryId) {
  record(RecordType::ClassWithMembersAndTypes);
  int32(objectId);
  lengthPrefixed(className);
  int32(static_cast<std::int32_t>(members.size()));
  for (const TypedMember& m : members) lengthPrefixed(m.name);
  for (const TypedMember& m : members) byte(static_cast<std::uint8_t>(m.binary));
  // These bytes form a second pass, after the type bytes of all members. The single byte written
  // per member fits only these two kinds, hence the check.
  for (const TypedMember& m : members) {
    check(m.binary == BinaryType::Primitive || m.binary == BinaryType::PrimitiveArray,
          "the writer only knows members typed by a primitive");
    byte(static_cast<std::uint8_t>(m.primitive));
  }
  int32(libraryId);
}

void Writer::int32(std::int32_t v) {
  uint32(static_cast<std::uint32_t>(v));
}

void Writer::single(float v) {
  uint32(std::bit_cast<std::uint32_t>(v));
}

void Writer::memberReference(std::int32_t idRef) {
  record(RecordType::MemberReference);
  int32(idRef);
}

void Writer::booleanArray(std::int32_t objectId, const std::vector<bool>& flags) {
  record(RecordType::ArraySinglePrimitive);
  int32(objectId);
  int32(static_cast<std::int32_t>(flags.size()));
  byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
  for (bool f : flags) byte(f ? 1 : 0);
}

void Writer::messageEnd() {
  record(RecordType::MessageEnd);
}

void Writer::uint32(std::uint32_t v) {
  // Low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(v >> shift));
}

void Writer::lengthPrefixed(std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  // Seven bits at a time, lowest first, with the high bit set while more follow: length 300
  // becomes AC 02.
  while (n >= 0x80) {
    byte(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  byte(static_cast<std::uint8_t>(n));
  out_.insert(out_.end(), s.begin(), s.end());
}

}  // namespace party::nrbf
