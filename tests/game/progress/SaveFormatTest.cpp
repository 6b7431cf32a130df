#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/progress/NrbfReader.h"
#include "game/progress/SaveFormat.h"
#include "tests/game/progress/NrbfBytes.h"

namespace party {
namespace {

using test::NrbfBytes;

DatiSalvataggio sample() {
  DatiSalvataggio r;
  r.Soldi = 120;
  r.Gemme = 5;
  r.SkinSbloccate.assign(kShopSkins, false);
  r.SkinSbloccate.front() = true;
  r.SkinSbloccate.back() = true;
  r.SkinSel = 3;
  r.VolMusica = 10.0f;
  r.VolEffetti = 0.5f;
  r.Grafica = 2.0f;
  r.Ping = 1.0f;
  r.Fps = 0.0f;
  return r;
}

std::vector<std::uint8_t> hex(std::initializer_list<int> bytes) {
  return {bytes.begin(), bytes.end()};
}

void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::vector<std::uint8_t> text(std::string_view s) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

TEST(SaveFormat, WritesTheRecordsByteForByte) {
  std::vector<std::uint8_t> expected;
  // Header: record 0, root id 1, header id -1, version 1.0.
  append(expected, hex({0x00, 0x01, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0, 0, 0, 0x00, 0, 0, 0}));
  // Library: record 12, id 2, name.
  append(expected, hex({0x0c, 0x02, 0, 0, 0}));
  append(expected, text("party"));
  // Class with members and types: record 5, object id 1, class name, nine members.
  append(expected, hex({0x05, 0x01, 0, 0, 0}));
  append(expected, text("DatiSalvataggio"));
  append(expected, hex({0x09, 0, 0, 0}));
  for (auto name : {"Soldi", "Gemme", "SkinSbloccate", "SkinSel", "VolMusica", "VolEffetti", "Grafica", "Ping", "Fps"})
    append(expected, text(name));
  // Binary types: primitive, except the flags (primitive array); then one primitive type each:
  // Int32 = 8, Boolean = 1, Single = 11. Then the library id.
  append(expected, hex({0, 0, 7, 0, 0, 0, 0, 0, 0}));
  append(expected, hex({8, 8, 1, 8, 11, 11, 11, 11, 11}));
  append(expected, hex({0x02, 0, 0, 0}));
  // Values: 120, 5, a member reference (record 9) to object 3, 3, then 10.0, 0.5, 2.0, 1.0, 0.0.
  append(expected, hex({0x78, 0, 0, 0, 0x05, 0, 0, 0, 0x09, 0x03, 0, 0, 0, 0x03, 0, 0, 0}));
  append(expected, hex({0, 0, 0x20, 0x41, 0, 0, 0, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3f, 0, 0, 0, 0}));
  // Array single primitive: record 15, object id 3, length 27, Boolean, the flags.
  append(expected, hex({0x0f, 0x03, 0, 0, 0, 0x1b, 0, 0, 0, 0x01}));
  append(expected, hex({1}));
  for (int i = 1; i < 26; ++i) expected.push_back(0);
  append(expected, hex({1}));
  // Message end.
  append(expected, hex({0x0b}));

  EXPECT_EQ(encodeSave(sample()), expected);
}

TEST(SaveFormat, ReadsBackWhatItWrites) {
  DatiSalvataggio r = sample();
  r.Soldi = -7;
  r.Gemme = std::numeric_limits<std::int32_t>::max();
  r.SkinSel = 27;
  r.VolMusica = 0.3f;
  r.Grafica = -0.0f;
  Result<DatiSalvataggio> back = decodeSave(encodeSave(r));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), r);
  EXPECT_TRUE(std::signbit(back.value().Grafica));
}

// A graph another writer could produce: records without member types, boxed primitives,
// members in another order plus unknown ones, a forward reference to a general array, class
// metadata reused by a later object, inline objects with their library just before them,
// strings, null runs, a system class and a remote-call-free tail.
std::vector<std::uint8_t> foreignGraph() {
  NrbfBytes g;
  g.header(1);
  g.u8(17).i32(20).i32(4);                       // string array 20 of 4:
  g.u8(6).i32(21).str("a").u8(10).u8(13).u8(2);  //   a string, a null, a run of two nulls
  g.u8(12).i32(7).str("Another.Library, Version=2.0.0.0");
  g.u8(3).i32(1).str("DatiSalvataggio").i32(11);  // class with members, no types
  for (auto n : {"Extra", "Fps", "Soldi", "Gemme", "SkinSbloccate", "SkinSel", "VolMusica", "VolEffetti", "Grafica",
                 "Ping", "Other"})
    g.str(n);
  g.i32(7);
  g.u8(9).i32(20);                        // Extra: the string array, already read
  g.u8(8).u8(11).f32(1.0f);               // Fps: a boxed Single
  g.u8(8).u8(8).i32(250);                 // Soldi
  g.u8(8).u8(8).i32(12);                  // Gemme
  g.u8(9).i32(30);                        // SkinSbloccate: an array read later
  g.u8(8).u8(8).i32(4);                   // SkinSel
  g.u8(8).u8(11).f32(7.0f);               // VolMusica
  g.u8(8).u8(11).f32(3.0f);               // VolEffetti
  g.u8(8).u8(11).f32(1.0f);               // Grafica
  g.u8(8).u8(11).f32(0.0f);               // Ping
  g.u8(12).i32(8).str("Inline.Library");  // Other: an inline object after its library
  g.u8(5).i32(40).str("Point").i32(2).str("x").str("y").u8(0).u8(0).u8(8).u8(8).i32(8).i32(1).i32(2);
  g.u8(7).i32(30).u8(0).i32(1).i32(27).u8(0).u8(1);  // general array 30: single, rank 1, Boolean
  g.flags(26, false).u8(1);
  g.u8(1).i32(41).i32(40).i32(3).i32(4);  // another Point through the metadata of object 40
  g.u8(2).i32(50).str("System.Object").i32(1).str("v").u8(10);
  g.u8(4).i32(51).str("System.Int32").i32(1).str("m_value").u8(0).u8(8).i32(99);
  g.end();
  return g.b;
}

TEST(SaveFormat, ReadsGraphsOfOtherWriters) {
  Result<DatiSalvataggio> r = decodeSave(foreignGraph());
  ASSERT_TRUE(r) << r.error();
  const DatiSalvataggio& d = r.value();
  EXPECT_EQ(d.Soldi, 250);
  EXPECT_EQ(d.Gemme, 12);
  EXPECT_EQ(d.SkinSel, 4);
  EXPECT_EQ(d.VolMusica, 7.0f);
  EXPECT_EQ(d.VolEffetti, 3.0f);
  EXPECT_EQ(d.Grafica, 1.0f);
  EXPECT_EQ(d.Ping, 0.0f);
  EXPECT_EQ(d.Fps, 1.0f);
  ASSERT_EQ(d.SkinSbloccate.size(), 27u);
  EXPECT_TRUE(d.SkinSbloccate[26]);
  EXPECT_FALSE(d.SkinSbloccate[0]);

  Result<nrbf::Graph> graph = nrbf::readGraph(foreignGraph());
  ASSERT_TRUE(graph);
  const auto& strings = std::get<nrbf::ArrayObject>(*graph.value().find(20));
  EXPECT_EQ(strings.elements.size(), 4u);
  const auto& reused = std::get<nrbf::ClassObject>(*graph.value().find(41));
  EXPECT_EQ(reused.info->name, "Point");
  EXPECT_EQ(reused.members[1].bits, 4u);
}

TEST(SaveFormat, ReadsEveryArrayShape) {
  NrbfBytes g;
  g.header(1);
  g.u8(7).i32(1).u8(5).i32(2).i32(2).i32(3).i32(1).i32(-1).u8(0).u8(8);  // 2 x 3 Int32 from (1, -1)
  for (int i = 0; i < 6; ++i) g.i32(i * 10);
  g.u8(7).i32(2).u8(1).i32(1).i32(2).u8(7).u8(6);  // jagged: two Double arrays
  g.u8(9).i32(3).u8(10);
  g.u8(15).i32(3).i32(1).u8(6).i32(0).i32(0x3ff00000);  // [1.0]
  g.u8(16).i32(4).i32(5).u8(8).u8(3).u8(0xc3).u8(0xa8).u8(14).i32(3).u8(8).u8(7).u8(0x34).u8(0x12);  // object[]: 'è', 3 nulls, 0x1234
  g.u8(7).i32(5).u8(0).i32(1).i32(2).u8(4).str("Point").i32(6).u8(9).i32(3).u8(10);  // Point[] typed by a class
  g.u8(12).i32(6).str("lib");
  g.end();
  Result<nrbf::Graph> r = nrbf::readGraph(g.b);
  ASSERT_TRUE(r) << r.error();
  const auto& square = std::get<nrbf::ArrayObject>(*r.value().find(1));
  EXPECT_EQ(square.lengths, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(square.elements[5].bits, 50u);
  const auto& objects = std::get<nrbf::ArrayObject>(*r.value().find(4));
  ASSERT_EQ(objects.elements.size(), 5u);
  EXPECT_EQ(objects.elements[0].text, "\xc3\xa8");
  EXPECT_EQ(objects.elements[3].kind, nrbf::Value::Kind::Null);
  EXPECT_EQ(objects.elements[4].bits, 0x1234u);
  EXPECT_FALSE(decodeSave(g.b));  // a graph, but no save
}

TEST(SaveFormat, ReadsRemoteCallRecordsButFindsNoRecordInThem) {
  NrbfBytes g;
  g.header(0);
  g.u8(21).i32(0x11).u8(18).str("Ping").u8(18).str("Service");                   // call: no arguments, no context
  g.u8(22).i32(0x2 | 0x10 | 0x800).u8(8).i32(5).i32(2).u8(17).u8(18).str("ok");  // return 5, args (null, "ok")
  g.end();
  EXPECT_TRUE(nrbf::readGraph(g.b));
  Result<DatiSalvataggio> r = decodeSave(g.b);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "the root object is not an object of a class");
}

// One change to a valid save per case, and the reason the reader gives.
struct Broken {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

std::vector<std::uint8_t> saveWith(int flagCount, std::int32_t skinSel) {
  DatiSalvataggio r = sample();
  r.SkinSbloccate.assign(static_cast<std::size_t>(flagCount), true);
  r.SkinSel = skinSel;
  return encodeSave(r);
}

std::vector<std::uint8_t> patched(std::size_t at, std::uint8_t value) {
  std::vector<std::uint8_t> b = encodeSave(sample());
  b.at(at) = value;
  return b;
}

std::vector<std::uint8_t> anotherRoot() {
  NrbfBytes g;
  g.header(1).u8(12).i32(2).str("party");
  g.u8(5).i32(1).str("Impostazioni").i32(1).str("Soldi").u8(0).u8(8).i32(2).i32(5).end();
  return g.b;
}

std::vector<std::uint8_t> withNaN() {
  DatiSalvataggio r = sample();
  r.VolEffetti = std::numeric_limits<float>::quiet_NaN();
  return encodeSave(r);
}

class BrokenSave : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenSave, IsRefusedWithItsReason) {
  Result<DatiSalvataggio> r = decodeSave(GetParam().bytes);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(GetParam().reason), std::string::npos) << r.error();
}

// Byte offsets in the save written by encodeSave: the class record starts at 28, its member
// types at 125 (and their primitive types at 134), its first value at 147; the flags array at 184.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSave,
    ::testing::Values(Broken{"empty", {}, "ends too early"}, Broken{"26 flags", saveWith(26, 0), "26 flags, not 27"},
                      Broken{"28 flags", saveWith(28, 0), "28 flags"},
                      Broken{"selection past the end", saveWith(27, 28), "SkinSel 28"},
                      Broken{"negative selection", saveWith(27, -1), "SkinSel -1"},
                      Broken{"root of another class", anotherRoot(), "of class Impostazioni, not DatiSalvataggio"},
                      Broken{"Soldi declared as UInt32", patched(134, 15), "Soldi is declared with another type"},
                      Broken{"flags declared as bytes", patched(136, 2), "SkinSbloccate is declared"},
                      Broken{"flags array of bytes", patched(193, 2), "not an array of Boolean"},
                      Broken{"a Boolean of 2", patched(195, 2), "Boolean other than 0 or 1"},
                      Broken{"version 2", patched(9, 2), "unknown format version"},
                      Broken{"unknown record", patched(184, 19), "unknown record type 19"},
                      Broken{"reference to nothing", patched(156, 4), "names object 4, which is missing"},
                      Broken{"renamed member", patched(54, 'X'), "member Soldi is missing"},
                      Broken{"not a number", withNaN(), "not a finite number"}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(SaveFormat, EveryTruncationAndTrailingByteIsRefused) {
  const std::vector<std::uint8_t> full = encodeSave(sample());
  for (std::size_t n = 0; n < full.size(); ++n)
    EXPECT_FALSE(decodeSave(std::span(full).first(n))) << "truncated to " << n;
  std::vector<std::uint8_t> longer = full;
  longer.push_back(0);
  Result<DatiSalvataggio> r = decodeSave(longer);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("data follows the end record"), std::string::npos);
}

TEST(SaveFormat, FlippedBitsGiveARecordThatKeepsTheInvariantsOrNone) {
  const std::vector<std::uint8_t> full = encodeSave(sample());
  for (std::size_t i = 0; i < full.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> b = full;
      b[i] ^= static_cast<std::uint8_t>(1 << bit);
      if (Result<DatiSalvataggio> r = decodeSave(b)) {
        EXPECT_TRUE(checkSaveInvariants(r.value()));
      }
    }
}

// Small inputs that claim huge or endless structures must fail fast, within the limits.
TEST(SaveFormat, HostileShapesAreRefusedWithinTheLimits) {
  struct Case {
    NrbfBytes bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({NrbfBytes().header(1).u8(15).i32(1).i32(0x7fffffff).u8(1), "more values"});
  NrbfBytes square = NrbfBytes().header(1).u8(7).i32(1).u8(2).i32(32);
  for (int i = 0; i < 32; ++i) square.i32(0x10000);
  cases.push_back({square.u8(0).u8(8), "more values"});
  cases.push_back({NrbfBytes().header(1).u8(16).i32(1).i32(1).u8(14).i32(0x7fffffff), "does not fit its array"});
  NrbfBytes deep = NrbfBytes().header(1);
  for (int i = 0; i < 5000; ++i) deep.u8(2).i32(i + 1).str("N").i32(1).str("next");
  cases.push_back({deep, "nested too deeply"});
  cases.push_back({NrbfBytes().header(1).u8(1).i32(1).i32(9), "not defined before its use"});
  cases.push_back({NrbfBytes().header(1).u8(6).i32(1).str("a").u8(6).i32(1).str("b").end(), "defined twice"});
  cases.push_back({NrbfBytes().header(1).u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x7f), "31 bits"});
  cases.push_back({NrbfBytes().header(1).u8(3).i32(1).str("C").i32(0x7fffffff), "impossible member count"});
  cases.push_back({NrbfBytes().header(1).u8(9).i32(1), "out of place"});
  for (const Case& c : cases) {
    Result<nrbf::Graph> g = nrbf::readGraph(c.bytes.b);
    ASSERT_FALSE(g) << c.reason;
    EXPECT_NE(g.error().find(c.reason), std::string::npos) << g.error();
  }
}

}  // namespace
}  // namespace party
