/*
 * Writes one controller's state into a stream and reads it into another, with no network between
 * them. The tests then damage single values by their index to pin down two different reactions. A
 * value of the wrong type ends the read, whereas a value of the right type that makes no sense is
 * skipped and the read goes on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "tests/support/ChangeState.h"

namespace party {
namespace {

// The controller's stream alone, on a bare scene: no service is needed to write or read it.
struct Pair {
  // The scene must stay the first member: the two references below are initialised from it, in
  // order of declaration.
  Scene scene;
  Multiplayer& owner = scene.create("A").add<Multiplayer>();
  Multiplayer& reader = scene.create("B").add<Multiplayer>();
};

TEST(MatchStream, ThirtyValuesTravelInOrder) {
  Pair p;
  Multiplayer& o = p.owner;
  changeState(o, [&](MatchState& st) { st.TempoSelLivello = -2.5f; });
  changeState(o, [&](MatchState& st) { st.LivelloSel = 6; });
  changeState(o, [&](MatchState& st) { st.TempoLivello = 31.25f; });
  // Neighbouring values differ from here on, so two swapped places would show up on the reader.
  changeState(o, [&](MatchState& st) { st.PuntAttualiRound = {-3, 12, 0, 7}; });
  changeState(o, [&](MatchState& st) { st.PuntTotali = {140, 80, 60, 200}; });
  changeState(o, [&](MatchState& st) { st.PuntTotaliAnim = {139.5f, 80, 60, 199}; });
  changeState(o, [&](MatchState& st) { st.PuntRound = {80, 60, 40, 20}; });
  // Here 10 and -1 must travel, while the last test expects 9 in LvRound1 and -2 in LvRound2 to be
  // ignored.
  changeState(o, [&](MatchState& st) { st.LvRound1 = 4, st.LvRound2 = 10, st.LvRound3 = -1; });
  changeState(o, [&](MatchState& st) { st.Caduto[Slot(2)] = st.Caduto[Slot(4)] = true; });
  changeState(o, [&](MatchState& st) { st.Livello1.LabRandom = 3; });
  changeState(o, [&](MatchState& st) { st.Livello4.PgBomba = 2; });
  changeState(o, [&](MatchState& st) { st.Livello8.TempoSpawnOggetto = 1.75f; });
  changeState(o, [&](MatchState& st) { st.Livello8.MuroRandom = 5; });
  StateStream out = StateStream::forWriting();
  o.OnStreamTick(out, {});
  // Indexes count from 0: 0 to 2 hold the two timers and the level, 3 to 18 four groups of four
  // scores, 19 to 21 the round levels, 22 to 25 the fall flags, 26 to 29 the level values and 30
  // the phase. The tests below address values by these indexes, so a change of order must be
  // carried over to them.
  ASSERT_EQ(out.written().size(), 31u) << "the 30 values, then the owner's phase";
  EXPECT_EQ(out.written()[22].type, wire::ValueType::Bool) << "the fall flags start at place 23";
  EXPECT_EQ(out.written()[30].type, wire::ValueType::Int);

  StateStream in = StateStream::forReading(out.written());
  Multiplayer& r = p.reader;
  r.OnStreamTick(in, {});
  EXPECT_EQ(r.state().TempoSelLivello, -2.5f);
  EXPECT_EQ(r.state().LivelloSel, 6);
  EXPECT_EQ(r.state().TempoLivello, 31.25f);
  EXPECT_EQ(r.state().PuntAttualiRound, o.state().PuntAttualiRound) << "negative scores travel as negative";
  EXPECT_EQ(r.state().PuntTotali, o.state().PuntTotali);
  EXPECT_EQ(r.state().PuntTotaliAnim, o.state().PuntTotaliAnim);
  EXPECT_EQ(r.state().PuntRound, o.state().PuntRound);
  EXPECT_EQ((std::array<int, 3>{r.state().LvRound1, r.state().LvRound2, r.state().LvRound3}),
            (std::array<int, 3>{4, 10, -1}));
  EXPECT_EQ((std::array<bool, 4>{r.state().Caduto[Slot(1)], r.state().Caduto[Slot(2)], r.state().Caduto[Slot(3)],
                                 r.state().Caduto[Slot(4)]}),
            (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(r.state().Livello1.LabRandom, 3);
  EXPECT_EQ(r.state().Livello4.PgBomba, 2);
  EXPECT_EQ(r.state().Livello8.TempoSpawnOggetto, 1.75f);
  EXPECT_EQ(r.state().Livello8.MuroRandom, 5);
}

TEST(MatchStream, AValueOfTheWrongTypeStopsTheReadThere) {
  Pair p;
  changeState(p.owner, [&](MatchState& st) { st.TempoSelLivello = 3.0f; });
  changeState(p.owner, [&](MatchState& st) { st.LivelloSel = 2; });
  changeState(p.owner, [&](MatchState& st) { st.TempoLivello = 9.0f; });
  changeState(p.owner, [&](MatchState& st) { st.PuntAttualiRound = {1, 2, 3, 4}; });
  changeState(p.owner, [&](MatchState& st) { st.Caduto[Slot(1)] = true; });
  StateStream out = StateStream::forWriting();
  p.owner.OnStreamTick(out, {});
  auto values = out.written();
  // Index 4 is slot 2's current score, the second of its group, so the break falls in the middle
  // of an array.
  values[4] = wire::Value::ofFloat(2.0f);  // place 5 should be an int32

  changeState(p.reader, [&](MatchState& st) { st.Caduto[Slot(1)] = false; });
  // Nines differ from everything the owner sends, which tells a kept score from one that was read.
  // The fall flag above works the same way: the owner sends true, so false at the end means it
  // never arrived.
  changeState(p.reader, [&](MatchState& st) { st.PuntAttualiRound = {9, 9, 9, 9}; });
  StateStream in = StateStream::forReading(values);
  p.reader.OnStreamTick(in, {});
  EXPECT_EQ(p.reader.state().TempoSelLivello, 3.0f);
  EXPECT_EQ(p.reader.state().LivelloSel, 2);
  EXPECT_EQ(p.reader.state().TempoLivello, 9.0f);
  EXPECT_EQ(p.reader.state().PuntAttualiRound[Slot(1)], 1) << "values before the bad one stay";
  EXPECT_EQ(p.reader.state().PuntAttualiRound[Slot(2)], 9) << "the bad one and every later value are dropped";
  EXPECT_FALSE(p.reader.state().Caduto[Slot(1)]);
  // The stream counts as ended although values remain after the bad one.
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
  // Each row has the right type for its place, so only the range can give it away. Finite floats
  // such as 3e38 are listed beside infinity and NaN because a test for finiteness alone would let
  // them through. The limit for totals is three rounds of 80 points, so 240 is possible and 241 is
  // not.
  const Case cases[] = {
      {0, wire::Value::ofFloat(nan)},
      {0, wire::Value::ofFloat(3e38f)},
      {0, wire::Value::ofFloat(-inf)},
      {1, wire::Value::ofInt(9)},
      {1, wire::Value::ofInt(-1)},
      {2, wire::Value::ofFloat(inf)},
      {11, wire::Value::ofFloat(nan)},
      {19, wire::Value::ofInt(9)},
      {20, wire::Value::ofInt(-2)},
      {27, wire::Value::ofInt(4)},
      {27, wire::Value::ofInt(-1)},
      {28, wire::Value::ofFloat(nan)},
      // Values that would hold a phase: a draw timer past any phase's start, a round timer of
      // hours, totals past three rounds' 240, round points no rank gives.
      {0, wire::Value::ofFloat(11.0f)},
      {2, wire::Value::ofFloat(1e6f)},
      {28, wire::Value::ofFloat(-1e6f)},
      {7, wire::Value::ofInt(-1)},
      {7, wire::Value::ofInt(241)},
      {11, wire::Value::ofFloat(3e38f)},
      {14, wire::Value::ofFloat(-1.0f)},
      {15, wire::Value::ofInt(30)},
      {18, wire::Value::ofInt(100)},
  };
  // A fresh pair for each row keeps the last good value from being one that an earlier row left
  // behind.
  for (const Case& c : cases) {
    Pair p;
    changeState(p.owner, [&](MatchState& st) { st.TempoSelLivello = 3.0f; });
    changeState(p.owner, [&](MatchState& st) { st.LivelloSel = 2; });
    changeState(p.owner, [&](MatchState& st) { st.TempoLivello = 9.0f; });
    changeState(p.owner, [&](MatchState& st) { st.LvRound1 = st.LvRound2 = 2; });
    changeState(p.owner, [&](MatchState& st) { st.Livello4.PgBomba = 1; });
    changeState(p.owner, [&](MatchState& st) { st.Livello8.MuroRandom = 4; });
    StateStream good = StateStream::forWriting();
    p.owner.OnStreamTick(good, {});
    StateStream first = StateStream::forReading(good.written());
    // This first, undamaged read gives the reader the good values it must fall back on.
    p.reader.OnStreamTick(first, {});

    auto values = good.written();
    values[c.place] = c.bad;
    // Index 29 is MuroRandom. The reader already holds 4 from the good read, so 5 can only come
    // from the damaged stream, after the bad place was passed.
    values[29] = wire::Value::ofInt(5);  // a good later value
    StateStream in = StateStream::forReading(values);
    p.reader.OnStreamTick(in, {});
    // The reader writes its own state out again, so any place can be compared by index without
    // knowing which field it belongs to.
    StateStream back = StateStream::forWriting();
    p.reader.OnStreamTick(back, {});
    EXPECT_EQ(back.written()[c.place], good.written()[c.place]) << "place " << c.place;
    EXPECT_EQ(p.reader.state().Livello8.MuroRandom, 5) << "place " << c.place;
  }
}

}  // namespace
}  // namespace party
