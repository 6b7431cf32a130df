/*
 * Checks the byte formats of the network layer: single messages through `encode` and `decode`, and
 * tick entries through the codec's writers and `readEntries`. Valid data must come back equal, and
 * damaged or out-of-range bytes must give an empty result and not a partial one. Tick entries are
 * appended to one buffer through a `Writer`, either whole or as a delta. A delta entry holds only
 * the changes, so `applyDelta` needs the baseline it was written against to rebuild the values.
 */
#include <gtest/gtest.h>

#include "platform/net/wire/TickCodec.h"
#include "platform/net/wire/Wire.h"

namespace party::wire {
namespace {

// `decode` yields an empty result on failure, so each one is asserted before it is dereferenced.
// The name with a two-byte letter shows that text length is counted consistently on both sides.
TEST(Wire, MessagesRoundTripFieldByField) {
  RoomJoined m;
  m.room = "Room42";
  m.yourNumber = 3;
  m.masterNumber = 1;
  m.open = false;
  m.players = {{1, "Anna"}, {2, "Bø"}, {3, "Carlo"}};
  const auto back = decode<RoomJoined>(encode(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->room, "Room42");
  EXPECT_EQ(back->yourNumber, 3u);
  EXPECT_FALSE(back->open);
  ASSERT_EQ(back->players.size(), 3u);
  EXPECT_EQ(back->players[1].nickname, "Bø");

  const Spawn s{1001, "Pg213", {1.5f, -2, 50}, {0.5f, 0.5f, 0.5f, 0.5f}};
  const auto sb = decode<Spawn>(encode(s));
  ASSERT_TRUE(sb);
  EXPECT_EQ(sb->templateName, "Pg213");
  EXPECT_EQ(sb->position[2], 50.0f);
}

TEST(Wire, DecodersRejectWhatTheyDoNotUnderstand) {
  const Bytes good = encode(CreateRoom{"Room7", true, true, 4});
  ASSERT_TRUE(decode<CreateRoom>(good));
  // Every proper prefix must fail, including the empty one at cut 0, so no field may be left at a
  // default when the bytes run out.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(decode<CreateRoom>(ByteView(good.data(), cut))) << "truncated at " << cut;
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(decode<CreateRoom>(longer)) << "trailing bytes";
  EXPECT_FALSE(decode<JoinLobby>(good)) << "another kind";
  // `encode` does not refuse such values; the limits are enforced on the receiving side, which is
  // why bad messages can be built here with the normal encoder.
  EXPECT_FALSE(decode<CreateRoom>(encode(CreateRoom{"Room7", true, true, 17}))) << "max players out of range";
  EXPECT_FALSE(decode<CreateRoom>(encode(CreateRoom{std::string(65, 'x'), true, true, 4}))) << "name too long";
  EXPECT_FALSE(decode<Hello>(encode(Hello{1, std::string(33, 'n')}))) << "nickname over 32 bytes";
  Bytes badFlag = encode(SetRoomFlags{true, true});
  // Byte 0 is the message kind, so byte 1 is the first of the two flags.
  badFlag[1] = 2;
  EXPECT_FALSE(decode<SetRoomFlags>(badFlag)) << "a flag byte other than 0 or 1";
  Spawn nan{1001, "Pg", {0, std::numeric_limits<float>::quiet_NaN(), 0}, {1, 0, 0, 0}};
  EXPECT_FALSE(decode<Spawn>(encode(nan))) << "a position that is not finite";
  EXPECT_FALSE(peekKind(Bytes{0xee}));
}

TEST(Wire, TextsMustBeValidUtf8WithoutControls) {
  // The rejected cases are a control character, a lead byte without its continuation, an overlong
  // form of '/', the surrogate U+D800, and U+110000, one past the last code point. Empty text
  // counts as valid.
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {{"Marco", true},
               {"Zoë 😀", true},
               {"a\nb", false},
               {"\xc3", false},
               {"\xc0\xaf", false},
               {"\xed\xa0\x80", false},
               {"\xf4\x90\x80\x80", false},
               {"", true}};
  for (const auto& c : cases) EXPECT_EQ(validUtf8(c.text), c.valid) << c.text;
}

// The size limit in the round trip test depends on these values: the ints stay between -3 and 120,
// and larger ones could need more bytes.
std::vector<Value> matchValues() {
  // The match stream in play: 7 floats, 19 small ints, 4 bools, in the controller's order.
  std::vector<Value> v{Value::ofFloat(3.25f), Value::ofInt(4), Value::ofFloat(27.5f)};
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(-3 + 7 * k));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(60 + 20 * k));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofFloat(60.0f + 20 * k));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(80 - 20 * k));
  for (int lv : {4, 7, -1}) v.push_back(Value::ofInt(lv));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofBool(k % 2 == 0));
  v.push_back(Value::ofInt(2));
  v.push_back(Value::ofInt(1));
  v.push_back(Value::ofFloat(1.75f));
  v.push_back(Value::ofInt(3));
  return v;
}

TEST(TickCodec, EveryTypeRoundTripsBitExactAndCompact) {
  std::vector<Value> values = matchValues();
  ASSERT_EQ(values.size(), 30u);
  Bytes bytes;
  Writer w(bytes);
  writeEntry(w, 1, values);
  // Four bytes for each of the 19 ints would already be 76, so the limit holds only if small ints
  // are packed tighter. The 7 floats account for 28 bytes.
  EXPECT_LE(bytes.size(), 72u);
  const std::vector<Value> avatar{Value::ofVec3({12.345f, 0.1f, -7.5f}), Value::ofQuat({0.7071f, 0, 0.7071f, 0}),
                                  Value::ofVec3({5, 0, -0.25f})};
  writeEntry(w, 4001, avatar);
  // Infinity must pass here, unlike in a Spawn position, where a value that is not finite is
  // rejected.
  const std::vector<Value> extremes{Value::ofInt(INT32_MIN), Value::ofInt(INT32_MAX), Value::ofFloat(-0.0f),
                                    Value::ofFloat(std::numeric_limits<float>::infinity()), Value::ofBool(true)};
  writeEntry(w, 999, extremes);
  // Entries lie back to back without a total in front, so the reader goes on to the end of the
  // buffer. They keep the order of writing: 1, 4001, 999.
  const auto entries = readEntries(bytes);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].values, values);
  EXPECT_EQ((*entries)[1].viewId, 4001u);
  EXPECT_EQ((*entries)[1].values, avatar);
  EXPECT_EQ((*entries)[2].values, extremes);
}

TEST(TickCodec, MalformedEntriesAreRejected) {
  Bytes bytes;
  Writer w(bytes);
  writeEntry(w, 1001, std::vector<Value>{Value::ofInt(5), Value::ofFloat(1)});
  // Starts at 1 because an empty buffer has no entry that could be cut short.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut)
    EXPECT_FALSE(readEntries(ByteView(bytes.data(), cut))) << "truncated at " << cut;
  Bytes badTag = bytes;
  // View id 1001 does not fit in one byte and takes bytes 0 and 1, the head is byte 2, so the
  // first tag is byte 3.
  badTag[3] = 0x07;  // first tag 7 does not exist
  EXPECT_FALSE(readEntries(badTag));
  Bytes tooMany{0x01, 0x41};  // view 1 with 65 values
  EXPECT_FALSE(readEntries(tooMany));
  Bytes viewZero{0x00, 0x00};
  EXPECT_FALSE(readEntries(viewZero));
}

}  // namespace
}  // namespace party::wire

namespace party::wire {
namespace {

TEST(TickCodec, DeltaEntriesCarryOnlyWhatChangedAndRebuildExactly) {
  const std::vector<Value> base{Value::ofFloat(7), Value::ofInt(3), Value::ofVec3({1, 1.05f, 2}),
                                Value::ofQuat({0.9f, 0, 0.43f, 0}), Value::ofBool(false)};
  std::vector<Value> now = base;
  now[0] = Value::ofFloat(6.95f);
  now[2] = Value::ofVec3({1.1f, 1.05f, 2.2f});   // y stays
  now[3] = Value::ofQuat({0.89f, 0, 0.45f, 0});  // x and z stay
  Bytes full, delta;
  Writer fw(full), dw(delta);
  // The return value tells which form was written: false for a whole entry, as here without a
  // baseline, and true for a delta.
  EXPECT_FALSE(writeEntryAgainst(fw, 7, now, nullptr));
  EXPECT_TRUE(writeEntryAgainst(dw, 7, now, &base));
  // The three float components left out are 12 bytes by themselves, so the masks a delta adds take
  // back part of the saving.
  EXPECT_EQ(delta.size() + 10, full.size()) << "the bool, the int, one vector and two rotation components stay home";
  const auto entries = readEntries(delta);
  ASSERT_TRUE(entries && entries->size() == 1);
  const ViewEntry& e = entries->front();
  EXPECT_TRUE(e.delta);
  EXPECT_EQ(e.changed, (std::vector<std::uint8_t>{0, 2, 3}));
  EXPECT_EQ(applyDelta(e, base), now);
  std::vector<Value> shorter(base.begin(), base.end() - 1);
  EXPECT_FALSE(applyDelta(e, shorter)) << "a baseline of another shape";
  // The entry carries only x and z of value 2. Its y of 1.05 has to come from the baseline, and a
  // float there has none to give.
  std::vector<Value> retyped = base;
  retyped[2] = Value::ofFloat(1);
  EXPECT_FALSE(applyDelta(e, retyped)) << "part of a vector cannot come from a float";

  // A value that changes type travels whole and rebuilds against any baseline of that shape.
  std::vector<Value> typeChange = base;
  typeChange[2] = Value::ofQuat({1, 0, 0, 0});
  Bytes tc;
  Writer tw(tc);
  writeEntryAgainst(tw, 7, typeChange, &base);
  const auto back = readEntries(tc);
  ASSERT_TRUE(back);
  // Either form is accepted for the changed type; what counts is that the receiver ends up with
  // the same values.
  EXPECT_EQ(back->front().delta ? *applyDelta(back->front(), base) : back->front().values, typeChange);

  Bytes unchanged;
  Writer uw(unchanged);
  // Even with nothing changed an entry is written, and it still counts as a delta.
  EXPECT_TRUE(writeEntryAgainst(uw, 7, base, &base));
  EXPECT_EQ(unchanged.size(), 3u) << "id, head and an empty mask";
}

}  // namespace
}  // namespace party::wire
