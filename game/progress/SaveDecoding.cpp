/*
 * Turns the bytes of a save into a record in three stages: readGraph parses the message, Decoder
 * picks the members out of the graph by name, and checkSaveInvariants judges the values. A failure
 * at any stage ends the decoding with its reason. Inside Decoder the first failure is stored in
 * error_, after which the remaining reads return zeros or empty flags, so run() needs to look at
 * it only once, at the end.
 */
#include <algorithm>
#include <bit>
#include <string>

#include "game/progress/NrbfReader.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveLayout.h"

namespace party {
namespace {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::Value;

// Takes the nine members out of a graph; the first problem found is the reason given.
class Decoder {
 public:
  // Keeps a reference, so the graph must outlive the decoder; decodeSave holds it in a local.
  explicit Decoder(const nrbf::Graph& graph) : graph_(graph) {}

  Result<DatiSalvataggio> run() {
    const ClassObject* root = rootRecord();
    if (!root) return Failure{error_};
    DatiSalvataggio r;
    r.Soldi = int32(*root, "Soldi");
    r.Gemme = int32(*root, "Gemme");
    r.SkinSbloccate = flags(*root, "SkinSbloccate");
    r.SkinSel = int32(*root, "SkinSel");
    r.VolMusica = single(*root, "VolMusica");
    r.VolEffetti = single(*root, "VolEffetti");
    r.Grafica = single(*root, "Grafica");
    r.Ping = single(*root, "Ping");
    r.Fps = single(*root, "Fps");
    // After a failure r is partly filled with placeholder zeros, so it must not be returned before
    // this test.
    if (!error_.empty()) return Failure{error_};
    return r;
  }

 private:
  void fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
  }

  const ClassObject* rootRecord() {
    const nrbf::Object* root = graph_.find(graph_.rootId);
    const auto* record = root ? std::get_if<ClassObject>(root) : nullptr;
    if (!record)
      fail("the root object is not an object of a class");
    else if (record->info->name != save::kClassName)
      fail("the root object is of class " + record->info->name + ", not " + std::string(save::kClassName));
    return error_.empty() ? record : nullptr;
  }

  // The member by name, when it is there once and, where the record declares member types,
  // declared as the game writes it.
  const Value* member(const ClassObject& o, std::string_view name) {
    // The result is used below without a test against end(), so every name passed in must be
    // listed in save::kMembers.
    const auto layout = std::find_if(save::kMembers.begin(), save::kMembers.end(),
                                     [&](const nrbf::TypedMember& m) { return m.name == name; });
    const auto& names = o.info->memberNames;
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
      fail("member " + std::string(name) + " is missing");
    else if (std::find(at + 1, names.end(), name) != names.end())
      fail("member " + std::string(name) + " appears twice");
    // Also null when an earlier member failed, even if this one is fine. A non-null result
    // therefore means that no error has been recorded so far.
    if (!error_.empty()) return nullptr;
    // Names, declared types and values are parallel lists, so one index serves all three and the
    // file may order its members freely.
    const auto i = static_cast<std::size_t>(at - names.begin());
    if (o.info->memberTypes) {
      const nrbf::MemberType& declared = (*o.info->memberTypes)[i];
      if (declared.binary != layout->binary || declared.primitive != layout->primitive) {
        fail("member " + std::string(name) + " is declared with another type");
        return nullptr;
      }
    }
    return &o.members[i];
  }

  std::uint32_t primitive(const ClassObject& o, std::string_view name, nrbf::PrimitiveType type) {
    const Value* v = member(o, name);
    // Checks the value itself as well, which is the only type check when the record declares no
    // member types.
    if (v && !v->is(type)) fail("member " + std::string(name) + " holds a value of another type");
    // An empty error_ proves v is not null, because member() returns null only with an error
    // recorded.
    return error_.empty() ? static_cast<std::uint32_t>(v->bits) : 0;
  }

  std::int32_t int32(const ClassObject& o, std::string_view name) {
    return static_cast<std::int32_t>(primitive(o, name, nrbf::PrimitiveType::Int32));
  }

  float single(const ClassObject& o, std::string_view name) {
    return std::bit_cast<float>(primitive(o, name, nrbf::PrimitiveType::Single));
  }

  std::vector<bool> flags(const ClassObject& o, std::string_view name) {
    const Value* v = member(o, name);
    // The flags are not stored inline: the member holds a reference, and the array is looked up in
    // the graph by that id.
    const nrbf::Object* target = v && v->kind == Value::Kind::Reference ? graph_.find(v->ref) : nullptr;
    const auto* array = target ? std::get_if<ArrayObject>(target) : nullptr;
    const bool booleans = array && array->lengths.size() == 1 && array->element.binary == nrbf::BinaryType::Primitive &&
                          array->element.primitive == nrbf::PrimitiveType::Boolean;
    if (v && !booleans) fail("member " + std::string(name) + " is not an array of Boolean");
    // Past this line array is not null: a missing member, a dangling reference or a wrong array
    // kind has set error_.
    if (!error_.empty()) return {};
    std::vector<bool> out;
    out.reserve(array->elements.size());
    for (const Value& e : array->elements) out.push_back(e.bits != 0);
    return out;
  }

  const nrbf::Graph& graph_;
  std::string error_;
};

}  // namespace

Result<DatiSalvataggio> decodeSave(std::span<const std::uint8_t> bytes) {
  Result<nrbf::Graph> graph = nrbf::readGraph(bytes);
  if (!graph) return Failure{graph.error()};
  Result<DatiSalvataggio> record = Decoder(graph.value()).run();
  if (!record) return record;
  if (Status invariants = checkSaveInvariants(record.value()); !invariants) return Failure{invariants.error()};
  return record;
}

}  // namespace party
