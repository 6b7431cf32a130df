/*
 * Decodes a byte stream into an object graph in one forward pass, and returns either the whole
 * graph or the reason of the first failure. After the header, records are taken one by one until
 * the end record. A class member or array element may itself be an object record, so parsing
 * recurses through object(), which files the content under its id and hands the id to the parent.
 * Budgets for values and depth limit memory and recursion. References are only collected on the
 * way and checked at the end, because they may point forward.
 */
#include "game/progress/NrbfReader.h"

#include <string>
#include <utility>

#include "game/progress/NrbfInput.h"

namespace party::nrbf {
namespace {

// Remote-call message flags: each group allows at most one of its bits.
constexpr std::int32_t kArgsGroup = 0x1 | 0x2 | 0x4 | 0x8;
constexpr std::int32_t kContextGroup = 0x10 | 0x20 | 0x40;
constexpr std::int32_t kReturnGroup = 0x200 | 0x400 | 0x800 | 0x1000;
// The inline bits announce data inside the call record itself, which must be read to reach the
// next record. The groups' other bits are only checked for contradictions.
constexpr std::int32_t kArgsInline = 0x2;
constexpr std::int32_t kContextInline = 0x20;
constexpr std::int32_t kReturnValueInline = 0x800;

bool atMostOneBit(std::int32_t v) {
  // Subtracting one clears the lowest set bit and fills those below: 4 & 3 is 0 and passes, 6 & 5
  // is 4 and fails. Zero passes too, as no bit is set.
  return (v & (v - 1)) == 0;
}

// Lists the records that carry an object id. Both the top level and valueRecord() ask this before
// calling object(), whose default branch takes whatever is left for a class record.
bool definesObject(RecordType t) {
  switch (t) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

// Zero means that no size is known in advance, so callers must treat it apart and not divide by
// it.
std::size_t fixedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;  // Char, Decimal and String vary; Null has no bytes
  }
}

// Good for a single run: the cursor, the budgets and the tables are used up by it, and the graph
// is moved out at the end.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> data, const Limits& limits)
      : in_(data), valuesLeft_(limits.maxValues), depthLeft_(limits.maxDepth) {}

  Result<Graph> run() {
    header();
    bool ended = false;
    while (in_.ok() && !ended) ended = topLevelRecord();
    if (in_.ok() && in_.remaining() > 0) in_.fail("data follows the end record");
    // Only now is every object and library of the stream in its table, so a link that is still
    // open is an error.
    if (in_.ok()) checkLinks();
    if (!in_.ok()) return Failure{in_.reason()};
    return std::move(graph_);
  }

 private:
  void header() {
    // A failed read also gives 0, but the failure already recorded then keeps its own reason.
    if (in_.u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      return in_.fail("the data does not start with a header record");
    graph_.rootId = in_.i32();
    in_.i32();  // header id: no meaning for an object graph
    const std::int32_t major = in_.i32();
    const std::int32_t minor = in_.i32();
    if (in_.ok() && (major != 1 || minor != 0)) in_.fail("unknown format version");
  }

  // False until the end record.
  bool topLevelRecord() {
    const RecordType t = recordType();
    // After a failure t may be no real record type, so it must not reach the switch.
    if (!in_.ok()) return false;
    switch (t) {
      case RecordType::MessageEnd:
        return true;
      case RecordType::BinaryLibrary:
        library();
        break;
      case RecordType::MethodCall:
        methodCall();
        break;
      case RecordType::MethodReturn:
        methodReturn();
        break;
      default:
        if (!definesObject(t)) {
          in_.fail("record type " + std::to_string(static_cast<int>(t)) + " is out of place");
          break;
        }
        object(t);
    }
    return false;
  }

  RecordType recordType() {
    const std::uint8_t b = in_.u8();
    // These are the numbers accepted as record types; the cast below is meaningful only if this
    // test passed.
    if (b > 17 && b != 21 && b != 22) in_.fail("unknown record type " + std::to_string(b));
    return static_cast<RecordType>(b);
  }

  void library() {
    const std::int32_t id = in_.i32();
    std::string name = in_.lengthPrefixed();
    // emplace leaves an existing entry alone and returns false, which is how a repeated id is
    // noticed.
    if (in_.ok() && !graph_.libraries.emplace(id, std::move(name)).second)
      in_.fail("library " + std::to_string(id) + " is defined twice");
  }

  // Takes n values from a budget shared by the whole graph. Callers charge a count before
  // reserving or filling memory for it, so a few bytes claiming a huge count cannot cause a huge
  // allocation.
  bool charge(std::size_t n) {
    if (n > valuesLeft_) {
      in_.fail("the graph holds more values than a save file may");
      return false;
    }
    valuesLeft_ -= n;
    return true;
  }

  // An object record, inline or not: its content goes into the table, its id comes back.
  std::int32_t object(RecordType t) {
    // Inline objects nest through object(), classRecord() or elements(), and valueRecord().
    // Counting the levels here keeps deep input from exhausting the call stack. A top-level object
    // uses one level as well, so a limit of 1 allows no inline objects.
    if (depthLeft_ == 0) {
      in_.fail("objects are nested too deeply");
      return 0;
    }
    --depthLeft_;
    const std::int32_t id = objectContent(t);
    ++depthLeft_;
    return id;
  }

  std::int32_t objectContent(RecordType t) {
    switch (t) {
      case RecordType::BinaryObjectString:
        return string();
      case RecordType::BinaryArray:
        return binaryArray();
      case RecordType::ArraySinglePrimitive:
        return singlePrimitiveArray();
      case RecordType::ArraySingleObject:
        return singleArray(BinaryType::Object);
      case RecordType::ArraySingleString:
        return singleArray(BinaryType::String);
      default:
        return classRecord(t);
    }
  }

  // Called once an object's content has been read, so inline children enter the table before their
  // parent. The ok() test keeps half-read objects out.
  void define(std::int32_t id, Object o) {
    if (in_.ok() && !graph_.objects.emplace(id, std::move(o)).second)
      in_.fail("object " + std::to_string(id) + " is defined twice");
  }

  std::int32_t string() {
    const std::int32_t id = in_.i32();
    define(id, StringObject{in_.lengthPrefixed()});
    return id;
  }

  std::int32_t classRecord(RecordType t) {
    const std::int32_t id = in_.i32();
    // A ClassWithId record brings only its values and borrows names and types from an earlier
    // object, sharing that ClassInfo. Other class records bring their own.
    std::shared_ptr<const ClassInfo> info = t == RecordType::ClassWithId ? earlierMetadata() : classInfo(id, t);
    // info is null when the metadata was missing or over budget, so this test must come before any
    // use of it.
    if (!in_.ok()) return id;
    ClassObject o{info, {}};
    o.members.reserve(info->memberNames.size());
    for (std::size_t i = 0; i < info->memberNames.size() && in_.ok(); ++i) {
      // A member declared primitive is stored as bare bytes with no record type in front. Other
      // members, and all members of a class without types, come as full records. Confusing the two
      // would shift every later read.
      const bool raw = info->memberTypes && (*info->memberTypes)[i].binary == BinaryType::Primitive;
      o.members.push_back(raw ? primitive((*info->memberTypes)[i].primitive) : memberValue());
    }
    define(id, std::move(o));
    return id;
  }

  std::shared_ptr<const ClassInfo> earlierMetadata() {
    const std::int32_t metadataId = in_.i32();
    auto it = metadata_.find(metadataId);
    // This failure also protects the lines below: it->second is reached only while ok() holds, so
    // never through the end iterator.
    if (in_.ok() && it == metadata_.end())
      in_.fail("class metadata " + std::to_string(metadataId) + " is not defined before its use");
    // Each use repeats the member values, so it costs the budget again.
    if (!in_.ok() || !charge(it->second->memberNames.size())) return nullptr;
    return it->second;
  }

  std::shared_ptr<const ClassInfo> classInfo(std::int32_t id, RecordType t) {
    auto info = std::make_shared<ClassInfo>();
    info->name = in_.lengthPrefixed();
    const std::int32_t count = in_.i32();
    // Every member name takes at least its length byte.
    if (in_.ok() && (count < 0 || static_cast<std::size_t>(count) > in_.remaining()))
      in_.fail("impossible member count " + std::to_string(count));
    // ok() is tested first, so a negative count never reaches the cast, where it would become
    // enormous.
    if (!in_.ok() || !charge(static_cast<std::size_t>(count))) return nullptr;
    info->memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && in_.ok(); ++i) info->memberNames.push_back(in_.lengthPrefixed());
    const bool typed = t == RecordType::ClassWithMembersAndTypes || t == RecordType::SystemClassWithMembersAndTypes;
    if (typed) info->memberTypes = memberTypes(info->memberNames.size());
    if (t == RecordType::ClassWithMembers || t == RecordType::ClassWithMembersAndTypes) {
      info->libraryId = in_.i32();
      usedLibraries_.push_back(*info->libraryId);
    }
    // The metadata is registered before the object's members are read, so a member written inline
    // may already use it. In a chain of nodes, the second node can be a ClassWithId naming the
    // first, which is still being read.
    if (in_.ok() && !metadata_.emplace(id, info).second) in_.fail("object " + std::to_string(id) + " is defined twice");
    return info;
  }

  std::vector<MemberType> memberTypes(std::size_t count) {
    // Two passes, because the stream holds all the kind bytes first and the extra details after
    // them. For an Int32 and then a String member, that is two kind bytes followed by one
    // primitive type byte; the String adds no details.
    std::vector<BinaryType> binary;
    binary.reserve(count);
    for (std::size_t i = 0; i < count && in_.ok(); ++i) binary.push_back(binaryType());
    std::vector<MemberType> types;
    types.reserve(count);
    for (std::size_t i = 0; i < binary.size() && in_.ok(); ++i) types.push_back(additionalInfo(binary[i]));
    return types;
  }

  BinaryType binaryType() {
    const std::uint8_t b = in_.u8();
    if (b > 7) in_.fail("unknown member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  MemberType additionalInfo(BinaryType b) {
    MemberType m;
    m.binary = b;
    if (b == BinaryType::Primitive || b == BinaryType::PrimitiveArray) {
      m.primitive = primitiveType(false);
    } else if (b == BinaryType::SystemClass) {
      m.className = in_.lengthPrefixed();
    } else if (b == BinaryType::Class) {
      m.className = in_.lengthPrefixed();
      m.libraryId = in_.i32();
      // Only noted here, since the library's own record may come later; checkLinks() looks it up.
      usedLibraries_.push_back(m.libraryId);
    }
    return m;
  }

  // Null and String are primitive types only in the values of remote calls.
  PrimitiveType primitiveType(bool nullOrStringAllowed) {
    const std::uint8_t b = in_.u8();
    // The codes run from 1 to 18 with a gap at 4.
    const bool known = b >= 1 && b <= 18 && b != 4;
    const bool allowed = nullOrStringAllowed || (b != 17 && b != 18);
    if (in_.ok() && !(known && allowed)) in_.fail("unexpected primitive type " + std::to_string(b));
    return static_cast<PrimitiveType>(b);
  }

  // Reads the bare value, its type being known already. A Null has size 0, so it consumes nothing
  // and leaves bits at 0.
  Value primitive(PrimitiveType t) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = t;
    if (t == PrimitiveType::Char)
      v.text = in_.utf8Char();
    else if (t == PrimitiveType::Decimal || t == PrimitiveType::String)
      v.text = in_.lengthPrefixed();
    else
      v.bits = in_.fixed(fixedSize(t));
    if (t == PrimitiveType::Boolean && v.bits > 1) in_.fail("a Boolean other than 0 or 1");
    return v;
  }

  Value reference(std::int32_t id) {
    Value v;
    v.kind = Value::Kind::Reference;
    v.ref = id;
    return v;
  }

  // A value that stands as a record of its own: a boxed primitive, a reference, a null or an
  // object written inline. nullRun receives how many elements it covers (null runs in arrays).
  Value valueRecord(std::size_t& nullRun) {
    // Anything but a null run covers exactly one element, so this holds unless a case below
    // changes it.
    nullRun = 1;
    for (;;) {
      const RecordType t = recordType();
      if (!in_.ok()) return {};
      switch (t) {
        case RecordType::BinaryLibrary:
          library();  // libraries may come just before the first object that needs them
          continue;
        case RecordType::MemberPrimitiveTyped:
          return primitive(primitiveType(false));
        case RecordType::MemberReference: {
          const std::int32_t id = in_.i32();
          // Remembered for checkLinks(), as the object may not have been read yet.
          references_.push_back(id);
          return reference(id);
        }
        case RecordType::ObjectNull:
          return {};
        case RecordType::ObjectNullMultiple256:
          nullRun = in_.u8();
          return {};
        case RecordType::ObjectNullMultiple: {
          const std::int32_t n = in_.i32();
          // A negative count becomes 0, which both callers reject, instead of turning into a huge
          // unsigned number.
          nullRun = n > 0 ? static_cast<std::size_t>(n) : 0;
          return {};
        }
        default:
          // An inline object is replaced by a reference to its table entry. It needs no later
          // check, because object() either filed it or failed.
          if (definesObject(t)) return reference(object(t));
          in_.fail("record type " + std::to_string(static_cast<int>(t)) + " cannot stand for a value");
          return {};
      }
    }
  }

  Value memberValue() {
    std::size_t run = 1;
    Value v = valueRecord(run);
    // A member is a single slot, so even a run of zero nulls is refused.
    if (run != 1) in_.fail("a run of nulls stands for a class member");
    return v;
  }

  void elements(ArrayObject& a, std::size_t total) {
    if (a.element.binary == BinaryType::Primitive) {
      const std::size_t size = fixedSize(a.element.primitive);
      // Dividing avoids an overflow in total * size. Ten Int32 need 40 bytes: with 39 left, 39 / 4
      // is 9, and 10 is refused before anything is reserved. Types of varying size skip this test
      // and rely on the budget already charged.
      if (size > 0 && total > in_.remaining() / size) return in_.fail("an array is longer than the data");
      a.elements.reserve(total);
      for (std::size_t i = 0; i < total && in_.ok(); ++i) a.elements.push_back(primitive(a.element.primitive));
      return;
    }
    while (a.elements.size() < total && in_.ok()) {
      std::size_t run = 1;
      Value v = valueRecord(run);
      // With 3 of 5 elements filled, a run of 2 fits and a run of 3 does not. A run of 0 would
      // fill nothing.
      if (run == 0 || run > total - a.elements.size()) return in_.fail("a run of nulls does not fit its array");
      // run is above 1 only for nulls, so no real value is duplicated.
      a.elements.insert(a.elements.end(), run, v);
    }
  }

  // Checks and charges a count in one step. The 0 returned on failure makes the caller's loop do
  // nothing.
  std::size_t checkedLength(std::int32_t length) {
    if (length < 0) in_.fail("negative array length");
    if (!in_.ok() || !charge(static_cast<std::size_t>(length))) return 0;
    return static_cast<std::size_t>(length);
  }

  std::int32_t singlePrimitiveArray() {
    const std::int32_t id = in_.i32();
    const std::int32_t length = in_.i32();
    ArrayObject a;
    a.element.binary = BinaryType::Primitive;
    a.element.primitive = primitiveType(false);
    a.lengths = {length};
    elements(a, checkedLength(length));
    define(id, std::move(a));
    return id;
  }

  std::int32_t singleArray(BinaryType element) {
    const std::int32_t id = in_.i32();
    const std::int32_t length = in_.i32();
    ArrayObject a;
    a.element.binary = element;
    a.lengths = {length};
    elements(a, checkedLength(length));
    define(id, std::move(a));
    return id;
  }

  std::int32_t binaryArray() {
    const std::int32_t id = in_.i32();
    const std::uint8_t shape = in_.u8();
    const std::int32_t rank = in_.i32();
    if (in_.ok() && shape > 5) in_.fail("unknown array shape " + std::to_string(shape));
    const auto type = static_cast<BinaryArrayType>(shape);
    // These shapes have one dimension by definition, so another rank contradicts them.
    const bool single = type == BinaryArrayType::Single || type == BinaryArrayType::SingleOffset ||
                        type == BinaryArrayType::Jagged || type == BinaryArrayType::JaggedOffset;
    if (in_.ok() && (rank < 1 || rank > 32 || (single && rank != 1))) in_.fail("impossible array rank");
    ArrayObject a;
    // Multiplies the lengths into an element count. Lengths 3 and 4 give 12; with a budget of 10,
    // 3 exceeds 10 / 4 = 2, so total becomes 11 and charge() refuses it. A zero length makes the
    // whole array empty.
    std::size_t total = 1;
    for (std::int32_t i = 0; i < rank && in_.ok(); ++i) {
      const std::int32_t length = in_.i32();
      if (length < 0) in_.fail("negative array length");
      a.lengths.push_back(length);
      // Overflow-free: the product is kept within the value budget at every step.
      if (length != 0 && total > valuesLeft_ / static_cast<std::size_t>(length))
        total = valuesLeft_ + 1;
      else
        total *= static_cast<std::size_t>(length);
    }
    const bool offset = type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
                        type == BinaryArrayType::RectangularOffset;
    // The lower bounds are skipped, as ArrayObject has no place for them, but must be consumed to
    // reach the element type.
    for (std::int32_t i = 0; offset && i < rank && in_.ok(); ++i) in_.i32();  // lower bounds
    a.element = additionalInfo(binaryType());
    // The single-dimension readers charge through checkedLength(); here the product of all lengths
    // is charged once instead.
    if (in_.ok() && charge(total)) elements(a, total);
    define(id, std::move(a));
    return id;
  }

  // Calls and returns leave nothing in the graph. Their fields are decoded only to move the cursor
  // past them and to refuse malformed ones.
  void methodCall() {
    const std::int32_t flags = messageFlags();
    stringValueWithCode();  // method name
    stringValueWithCode();  // type name
    if (flags & kContextInline) stringValueWithCode();
    if (flags & kArgsInline) valuesWithCode();
  }

  void methodReturn() {
    const std::int32_t flags = messageFlags();
    // The order of these three reads is the order in the stream: return value, context, arguments.
    if (flags & kReturnValueInline) valueWithCode();
    if (flags & kContextInline) stringValueWithCode();
    if (flags & kArgsInline) valuesWithCode();
  }

  std::int32_t messageFlags() {
    const std::int32_t flags = in_.i32();
    if (in_.ok() && !(atMostOneBit(flags & kArgsGroup) && atMostOneBit(flags & kContextGroup) &&
                      atMostOneBit(flags & kReturnGroup)))
      in_.fail("contradictory message flags");
    return flags;
  }

  void stringValueWithCode() {
    // The type code is read before ok() is tested, so a failed read keeps its own reason.
    if (primitiveType(true) != PrimitiveType::String && in_.ok()) in_.fail("a call's name is not a string");
    in_.lengthPrefixed();
  }

  void valueWithCode() { primitive(primitiveType(true)); }

  void valuesWithCode() {
    // Arguments draw on the same budget as members and elements.
    const std::size_t n = checkedLength(in_.i32());
    for (std::size_t i = 0; i < n && in_.ok(); ++i) valueWithCode();
  }

  void checkLinks() {
    for (std::int32_t id : references_)
      if (!graph_.objects.count(id))
        return in_.fail("a reference names object " + std::to_string(id) + ", which is missing");
    for (std::int32_t id : usedLibraries_)
      if (!graph_.libraries.count(id)) return in_.fail("library " + std::to_string(id) + " is never defined");
  }

  Input in_;
  Graph graph_;
  // Shrinks over the whole parse and is not given back, unlike depthLeft_, which is restored as
  // each object ends.
  std::size_t valuesLeft_;
  int depthLeft_;
  // Keyed by the id of the object that first carried the class description.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::vector<std::int32_t> references_;
  std::vector<std::int32_t> usedLibraries_;
};

}  // namespace

// Strings are copied out of data, so the returned graph does not depend on the buffer afterwards.
Result<Graph> readGraph(std::span<const std::uint8_t> data, const Limits& limits) {
  return Parser(data, limits).run();
}

}  // namespace party::nrbf
