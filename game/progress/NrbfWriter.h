#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/progress/NrbfFormat.h"

namespace party::nrbf {

using Bytes = std::vector<std::uint8_t>;

// One member of a class record whose member types are given: its name and primitive type
// (Primitive members) or element type (PrimitiveArray members).
struct TypedMember {
  std::string_view name;
  BinaryType binary;
  PrimitiveType primitive;
};

// Appends records of the binary serialization format; the caller orders them into a graph.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}

  void header(std::int32_t rootId, std::int32_t headerId);
  void library(std::int32_t libraryId, std::string_view name);
  // The record and its member metadata; the member values follow through the calls below.
  void classWithMembersAndTypes(std::int32_t objectId, std::string_view className, std::span<const TypedMember> members,
                                std::int32_t libraryId);
  void int32(std::int32_t v);
  void single(float v);
  void memberReference(std::int32_t idRef);
  void booleanArray(std::int32_t objectId, const std::vector<bool>& flags);
  void messageEnd();

 private:
  void record(RecordType type) { byte(static_cast<std::uint8_t>(type)); }
  void byte(std::uint8_t v) { out_.push_back(v); }
  void uint32(std::uint32_t v);
  // Length as a 7-bit variable-length integer, then the UTF-8 bytes.
  void lengthPrefixed(std::string_view s);

  Bytes& out_;
};

}  // namespace party::nrbf
