/*
 * Converts the save record to one line of JSON and back. Reading goes through stages that rely on
 * each other: the text is parsed, checkMembers proves that the nine names and no others are there,
 * Reader converts each value, and checkSaveInvariants has the last word. Reader keeps the first
 * error and returns zero or a partial list after a bad value, so saveFromJson tests error() before
 * it uses the record.
 */
#include "game/progress/SaveJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/progress/SaveFormat.h"

namespace party {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 9> kNames{"Soldi",      "Gemme",   "SkinSbloccate", "SkinSel", "VolMusica",
                                            "VolEffetti", "Grafica", "Ping",          "Fps"};

// The float's shortest decimal form, so 0.3f shows as 0.3 and reads back as the same float.
double shortest(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  double d = 0;
  // Widening 0.3f directly would give the double 0.30000001192092896 and print all those digits;
  // going through the text gives 0.3.
  std::from_chars(buffer, end, d);
  return d;
}

// Looks members up with operator[] on a const object, which requires the key to exist, so
// checkMembers must have passed first. The JSON object must outlive the reader.
class Reader {
 public:
  explicit Reader(const Json& object) : object_(object) {}

  std::int32_t int32(const char* name) {
    const Json& v = object_[name];
    std::int64_t n = 0;
    bool fits = false;
    // Tested first because is_number_integer() is true for unsigned numbers too, and one above the
    // int64 range would turn negative there. 3000000000 lands here and is refused, while -5 takes
    // the other branch.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      fits = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
      n = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
      n = v.get<std::int64_t>();
      fits = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    }
    if (fits) return static_cast<std::int32_t>(n);
    fail(std::string(name) + " must be a whole number that fits 32 bits");
    return 0;
  }

  float single(const char* name) {
    const Json& v = object_[name];
    // NaN stands for anything that is not a number, so a single test below refuses both kinds of
    // bad value.
    const double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
    // The range is tested before the cast, as a double beyond the float range, such as 1e39, has
    // no defined conversion.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    fail(std::string(name) + " must be a number");
    return 0;
  }

  std::vector<bool> flags(const char* name) {
    const Json& v = object_[name];
    std::vector<bool> out;
    // A value that is not an array is swapped for an empty one, since iterating over a plain JSON
    // value would visit the value itself.
    for (const Json& e : v.is_array() ? v : Json::array()) {
      if (!e.is_boolean()) break;
      out.push_back(e.get<bool>());
    }
    // The size comparison catches the early break: [true, 1] yields one flag for two elements. An
    // empty array passes here and is refused later by the invariants.
    if (!v.is_array() || out.size() != v.size()) fail(std::string(name) + " must be an array of true and false");
    return out;
  }

  const std::string& error() const { return error_; }

 private:
  void fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
  }

  const Json& object_;
  std::string error_;
};

std::string arrayText(const Json& array) {
  std::string out = "[";
  for (const Json& e : array) out += (out.size() > 1 ? ", " : "") + e.dump();
  return out + "]";
}

Status checkMembers(const Json& j) {
  if (!j.is_object()) return Failure{"the save must be one JSON object"};
  for (const char* name : kNames)
    if (!j.contains(name)) return Failure{std::string("member ") + name + " is missing"};
  for (const auto& [key, value] : j.items())
    if (std::find(kNames.begin(), kNames.end(), key) == kNames.end()) return Failure{"unknown member " + key};
  return Done{};
}

}  // namespace

std::string saveToJson(const DatiSalvataggio& r) {
  // ordered_json keeps insertion order, so the order of these assignments is the order of the
  // output.
  Json j;
  j["Soldi"] = r.Soldi;
  j["Gemme"] = r.Gemme;
  j["SkinSbloccate"] = r.SkinSbloccate;
  j["SkinSel"] = r.SkinSel;
  j["VolMusica"] = shortest(r.VolMusica);
  j["VolEffetti"] = shortest(r.VolEffetti);
  j["Grafica"] = shortest(r.Grafica);
  j["Ping"] = shortest(r.Ping);
  j["Fps"] = shortest(r.Fps);
  // One line, with a space after each colon and comma, as people write it.
  std::string out = "{";
  for (const auto& [key, value] : j.items()) {
    if (out.size() > 1) out += ", ";
    out += Json(key).dump() + ": " + (value.is_array() ? arrayText(value) : value.dump());
  }
  return out + "}";
}

Result<DatiSalvataggio> saveFromJson(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value instead of a throw.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return Failure{"not valid JSON"};
  if (Status members = checkMembers(j); !members) return Failure{members.error()};
  Reader in(j);
  DatiSalvataggio r;
  r.Soldi = in.int32("Soldi");
  r.Gemme = in.int32("Gemme");
  r.SkinSbloccate = in.flags("SkinSbloccate");
  r.SkinSel = in.int32("SkinSel");
  r.VolMusica = in.single("VolMusica");
  r.VolEffetti = in.single("VolEffetti");
  r.Grafica = in.single("Grafica");
  r.Ping = in.single("Ping");
  r.Fps = in.single("Fps");
  if (!in.error().empty()) return Failure{in.error()};
  if (Status valid = checkSaveInvariants(r); !valid) return Failure{valid.error()};
  return r;
}

}  // namespace party
