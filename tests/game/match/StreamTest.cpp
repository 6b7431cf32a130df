/*
 * Checks how a Multiplayer packs its match state into a StateStream and takes it back. One
 * instance writes in OnStreamTick, the written values are handed to a reading stream, and a second
 * instance takes them in through the same method. Meaning depends only on position, so both sides
 * must keep one order and one type per place. The later tests damage a single value: a wrong type
 * ends the read there, while a right type with an impossible value costs only that value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

// The controller's stream alone, on a bare scene: no service is needed to write or read it.
struct Pair {
  // The scene must stay declared before the two references, because members are initialized in
  // this order and both are created from it.
  Scene scene;
  Multiplayer& owner = scene.create("A").add<Multiplayer>();
  Multiplayer& reader = scene.create("B").add<Multiplayer>();
};

TEST(MatchStream, ThirtyValuesTravelInOrder) {
  Pair p;
  Multiplayer& o = p.owner;
  // The fractions used here are exact in binary, so the plain equality checks after the trip are
  // sound.
  o.TempoSelLivello = -2.5f;
  o.LivelloSel = 6;
  o.TempoLivello = 31.25f;
  o.PuntAttualiRound = {-3, 12, 0, 7};
  o.Round.PuntTotali = {140, 80, 60, 200};
  o.Round.PuntTotaliAnim = {139.5f, 80, 60, 199};
  o.Round.PuntRound = {80, 60, 40, 20};
  // Both -1 and 10 are accepted for a round's level, whereas the last test shows 9 and -2 being
  // refused.
  o.LvRound1 = 4, o.LvRound2 = 10, o.LvRound3 = -1;
  o.Caduto2 = o.Caduto4 = true;
  o.Livello1.LabRandom = 3;
  o.Livello4.PgBomba = 2;
  o.Livello8.TempoSpawnOggetto = 1.75f;
  o.Livello8.MuroRandom = 5;
  StateStream out = StateStream::forWriting();
  o.OnStreamTick(out, {});
  ASSERT_EQ(out.written().size(), 30u);
  // Counting from 0: three selection and timer values, sixteen scores in four groups, and three
  // round levels fill places 0 to 21, so the first flag has index 22, the 23rd place.
  EXPECT_EQ(out.written()[22].type, wire::ValueType::Bool) << "the fall flags start at place 23";

  StateStream in = StateStream::forReading(out.written());
  Multiplayer& r = p.reader;
  r.OnStreamTick(in, {});
  EXPECT_EQ(r.TempoSelLivello, -2.5f);
  EXPECT_EQ(r.LivelloSel, 6);
  EXPECT_EQ(r.TempoLivello, 31.25f);
  EXPECT_EQ(r.PuntAttualiRound, o.PuntAttualiRound) << "negative scores travel as negative";
  EXPECT_EQ(r.Round.PuntTotali, o.Round.PuntTotali);
  EXPECT_EQ(r.Round.PuntTotaliAnim, o.Round.PuntTotaliAnim);
  EXPECT_EQ(r.Round.PuntRound, o.Round.PuntRound);
  EXPECT_EQ((std::array<int, 3>{r.LvRound1, r.LvRound2, r.LvRound3}), (std::array<int, 3>{4, 10, -1}));
  EXPECT_EQ((std::array<bool, 4>{r.Caduto1, r.Caduto2, r.Caduto3, r.Caduto4}),
            (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(r.Livello1.LabRandom, 3);
  EXPECT_EQ(r.Livello4.PgBomba, 2);
  EXPECT_EQ(r.Livello8.TempoSpawnOggetto, 1.75f);
  EXPECT_EQ(r.Livello8.MuroRandom, 5);
}

TEST(MatchStream, AValueOfTheWrongTypeStopsTheReadThere) {
  Pair p;
  p.owner.TempoSelLivello = 3.0f;
  p.owner.LivelloSel = 2;
  p.owner.TempoLivello = 9.0f;
  p.owner.PuntAttualiRound = {1, 2, 3, 4};
  p.owner.Caduto1 = true;
  StateStream out = StateStream::forWriting();
  p.owner.OnStreamTick(out, {});
  auto values = out.written();
  values[4] = wire::Value::ofFloat(2.0f);  // place 5 should be an int32

  p.reader.Caduto1 = false;
  // The 9s and the false flag differ from what the owner sent, so a field still holding them was
  // not written by the read.
  p.reader.PuntAttualiRound = {9, 9, 9, 9};
  StateStream in = StateStream::forReading(values);
  p.reader.OnStreamTick(in, {});
  EXPECT_EQ(p.reader.TempoSelLivello, 3.0f);
  EXPECT_EQ(p.reader.LivelloSel, 2);
  EXPECT_EQ(p.reader.TempoLivello, 9.0f);
  EXPECT_EQ(p.reader.PuntAttualiRound[0], 1) << "values before the bad one stay";
  EXPECT_EQ(p.reader.PuntAttualiRound[1], 9) << "the bad one and every later value are dropped";
  EXPECT_FALSE(p.reader.Caduto1);
  EXPECT_TRUE(in.ended());
}

// A hostile or broken match owner: each value the stream cannot mean is ignored, the last good one
// stays, and the values after it still arrive.
TEST(MatchStream, ValuesOutsideWhatTheyCanMeanKeepTheLastGoodOne) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::size_t place;
    wire::Value bad;
  };
  // Places count from 0: 1 is LivelloSel, 11 the first animated total, 19 and 20 the first two
  // round levels, 27 PgBomba and 28 TempoSpawnOggetto. 3e38 is finite but still refused, so a
  // check for infinity and NaN alone would not pass.
  const Case cases[] = {
      {0, wire::Value::ofFloat(nan)},  {0, wire::Value::ofFloat(3e38f)}, {0, wire::Value::ofFloat(-inf)},
      {1, wire::Value::ofInt(9)},      {1, wire::Value::ofInt(-1)},      {2, wire::Value::ofFloat(inf)},
      {11, wire::Value::ofFloat(nan)}, {19, wire::Value::ofInt(9)},      {20, wire::Value::ofInt(-2)},
      {27, wire::Value::ofInt(4)},     {27, wire::Value::ofInt(-1)},     {28, wire::Value::ofFloat(nan)},
  };
  for (const Case& c : cases) {
    Pair p;
    p.owner.TempoSelLivello = 3.0f;
    p.owner.LivelloSel = 2;
    p.owner.TempoLivello = 9.0f;
    p.owner.LvRound1 = p.owner.LvRound2 = 2;
    p.owner.Livello4.PgBomba = 1;
    p.owner.Livello8.MuroRandom = 4;
    StateStream good = StateStream::forWriting();
    p.owner.OnStreamTick(good, {});
    // An undamaged read comes first, so the reader has a last good value to fall back on.
    StateStream first = StateStream::forReading(good.written());
    p.reader.OnStreamTick(first, {});

    auto values = good.written();
    values[c.place] = c.bad;
    values[29] = wire::Value::ofInt(5);  // a good later value
    StateStream in = StateStream::forReading(values);
    p.reader.OnStreamTick(in, {});
    // Writing the reader's state out again lets any place be compared by index, without mapping it
    // to its field.
    StateStream back = StateStream::forWriting();
    p.reader.OnStreamTick(back, {});
    EXPECT_EQ(back.written()[c.place], good.written()[c.place]) << "place " << c.place;
    EXPECT_EQ(p.reader.Livello8.MuroRandom, 5) << "place " << c.place;
  }
}

}  // namespace
}  // namespace party
