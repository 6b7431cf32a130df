#pragma once
// An object graph as read from the binary serialization format. Every object, inline or not,
// sits in the graph's table by its id; members and elements name it by a reference.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/progress/NrbfFormat.h"

namespace party::nrbf {

// A member's or an element's declared type.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class
};

struct ClassInfo {
  std::string name;
  std::vector<std::string> memberNames;
  std::optional<std::vector<MemberType>> memberTypes;  // absent in the records without types
  std::optional<std::int32_t> libraryId;               // absent for system classes
};

struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Null;
  std::uint64_t bits = 0;  // fixed-size primitives, as read (little-endian, zero-extended)
  std::string text;        // Char, Decimal and String primitives
  std::int32_t ref = 0;

  bool is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
};

struct ClassObject {
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> members;  // in the order of info->memberNames
};

struct StringObject {
  std::string value;
};

struct ArrayObject {
  MemberType element;
  std::vector<std::int32_t> lengths;  // one per dimension
  std::vector<Value> elements;        // row-major
};

using Object = std::variant<ClassObject, StringObject, ArrayObject>;

struct Graph {
  std::int32_t rootId = 0;
  std::unordered_map<std::int32_t, Object> objects;
  std::unordered_map<std::int32_t, std::string> libraries;

  const Object* find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
  }
};

}  // namespace party::nrbf
