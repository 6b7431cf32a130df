/*
 * Runs one table of slot events against two of the four seated clients, the match owner and one
 * that is not. Each row pairs a request with the change it must cause. The request goes first to
 * the other client, whose copy must stay as it was, and then to the owner, whose state must equal
 * a snapshot with the row's change applied. The snapshot is taken from the other client, so both
 * must hold equal flags and scores when a row starts.
 */
#include <gtest/gtest.h>

#include "game/match/Multiplayer.h"
#include "tests/support/ChangeState.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// The changes other components ask of the match: the owner makes them; any other client is
// refused and keeps its copy until the owner's stream brings the result.
struct SlotEvent {
  const char* name;
  void (*ask)(Multiplayer&, int slot);
  MatchState (*after)(MatchState, int slot);  // the owner's state once it has made the change
};

// Works on its own copy of the state, so the caller's snapshot stays as taken.
MatchState setOut(MatchState st, int slot) {
  st.Caduto[Slot(slot)] = true;
  return st;
}

const SlotEvent kEvents[] = {
    {"an explosion catches the slot", [](Multiplayer& m, int s) { m.slotFalls(s); }, setOut},
    {"an avatar goes into a fall volume", [](Multiplayer& m, int s) { m.fellOff(s); }, setOut},
    {"the slot's player leaves", [](Multiplayer& m, int s) { m.slotLeaves(s); }, setOut},
    {"the slot scores", [](Multiplayer& m, int s) { m.slotScores(s, -2); },
     [](MatchState st, int s) {
       st.PuntAttualiRound[Slot(s)] -= 2;
       return st;
     }},
    {"the slot takes a drop", [](Multiplayer& m, int s) { m.slotTakesDrop(s, -20); },
     [](MatchState st, int s) {
       st.PuntAttualiRound[Slot(s)] -= 20;
       return st;
     }},
    {"the slot reaches the finish with 12.5 s left", [](Multiplayer& m, int s) { m.slotArrives(s); },
     [](MatchState st, int s) {
       st = setOut(st, s);
       st.PuntAttualiRound[Slot(s)] = 12;  // halves to the even neighbour
       return st;
     }},
};

class SlotEvents : public test::SeatedRoom {
 protected:
  // With every score at 5, a loss of 2 must give 3 and a drop of 20 must give -15: the scores are
  // not held at zero.
  void SetUp() override {
    for (int c = 0; c < 4; ++c) {
      changeState(match(c), [&](MatchState& st) { st.TempoLivello = 12.5f; });
      changeState(match(c), [&](MatchState& st) { st.PuntAttualiRound = {5, 5, 5, 5}; });
    }
  }
  // Compares just the two fields the events change; the level time and the rest are left out.
  static bool same(const MatchState& a, const MatchState& b) {
    return a.Caduto == b.Caduto && a.PuntAttualiRound == b.PuntAttualiRound;
  }
};

TEST_F(SlotEvents, OnlyTheMatchOwnerChangesTheMatch) {
  ASSERT_TRUE(match(owner()).matchOwner());
  ASSERT_FALSE(match(other()).matchOwner());
  for (const SlotEvent& e : kEvents) {
    SCOPED_TRACE(e.name);
    // Clears the flags the previous row set, or a row that fails to set its own would still pass.
    for (int c : {owner(), other()}) changeState(match(c), [&](MatchState& st) { st.Caduto = {}; });
    const MatchState before = match(other()).state();
    e.ask(match(other()), 3);
    EXPECT_TRUE(same(match(other()).state(), before)) << "a client that is not the owner is refused";
    e.ask(match(owner()), 3);
    EXPECT_TRUE(same(match(owner()).state(), e.after(before, 3)));
    // Only the owner's scores need resetting, because the refused request left the other client's
    // at 5.
    changeState(match(owner()), [&](MatchState& st) { st.PuntAttualiRound = {5, 5, 5, 5}; });
  }
}

}  // namespace
}  // namespace party
