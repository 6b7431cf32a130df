/*
 * Runs whole four-player matches in memory and makes the holder of the crown or the bomb leave,
 * then checks that the clients left agree on one replacement. play brings every client into a
 * running round; the tests then find the owner and the holder, call leave and compare the level
 * parts on each remaining client. Client indices run from 0 and slots from 1, so clientOfSlot and
 * avatarOf must be given slots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Holder.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// Four players in the first round of the crown or the bomb level; the holder of the level's
// object leaves, and the object goes with its avatar.
class MissingObjects : public ::testing::Test {
 protected:
  // Waits up to 60 s until every client reports the round as running, not just the owner, then
  // half a second more before a test touches the level.
  void play(int level) {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 9;
    o.dataDir = dir.path();
    o.levels = {level};
    // A holder who goes is a leaver here, its seat not kept for it.
    sim = std::make_unique<Simulation>(o, wiring::inMemoryRooms({}, {}, 0));
    ASSERT_TRUE(sim->runUntil([&] { return everyone([](Multiplayer& m) { return m.flags().RoundInCorso; }); }, 60.0));
    sim->run(0.5);
  }
  std::vector<int> remaining() {
    std::vector<int> out;
    for (int i = 0; i < sim->size(); ++i)
      if (!sim->left(i)) out.push_back(i);
    return out;
  }
  bool everyone(const std::function<bool(Multiplayer&)>& cond) {
    for (int i : remaining())
      if (!cond(sim->match(i))) return false;
    return true;
  }
  int owner() {
    for (int i : remaining())
      if (sim->match(i).matchOwner()) return i;
    return -1;
  }
  int clientOfSlot(int slot) {
    for (int i : remaining())
      if (sim->match(i).seats().NumGiocatore == slot) return i;
    return -1;
  }
  // Counts live components of type T on one client, so a second crown or bomb left in the scene
  // shows up even when the level parts point to the right one.
  template <class T>
  int live(int client) {
    int n = 0;
    sim->client(client).app->scene().forEachLive([&n](Component& c) { n += dynamic_cast<T*>(&c) ? 1 : 0; });
    return n;
  }

  // Declared before sim, so it is destroyed after it and the data directory outlives the
  // simulation.
  test::TempDir dir;
  std::unique_ptr<Simulation> sim;
};

TEST_F(MissingObjects, ACrownGoneWithItsHolderComesBackUnheldInItsPlace) {
  play(0);
  const int o = owner();
  // The client after the owner, wrapping from 3 to 0, so the owner stays and only the holder goes.
  const int holder = (o + 1) % 4;
  const int slot = sim->match(holder).seats().NumGiocatore;
  sim->match(o).levelParts().Livello0.CoronaScript->CoronaPresaPg[static_cast<std::size_t>(slot - 1)] = true;
  sim->run(0.5);
  ASSERT_EQ(sim->match(holder).levelParts().Livello0.Corona->parent(), sim->match(holder).avatarOf(slot).get())
      << "worn";
  sim->leave(holder);
  sim->run(1.0);
  for (int i : remaining()) {
    Multiplayer& m = sim->match(i);
    ASSERT_TRUE(m.levelParts().Livello0.Corona) << "client " << i + 1 << " bound a new crown";
    EXPECT_EQ(holderSlot(m.levelParts().Livello0.CoronaScript->CoronaPresaPg), 0) << "nobody holds it";
    EXPECT_EQ(m.levelParts().Livello0.Corona->parent(), m.interface().Livelli[0].get());
    EXPECT_EQ(m.levelParts().Livello0.Corona->transform().localPosition, Vec3(12.5f, 1.0f, 12.5f));
    EXPECT_EQ(live<Corona>(i), 1) << "one crown, spawned once";
  }
}

TEST_F(MissingObjects, ABombGoneWithItsHolderIsSpawnedAgainWithAFreshFuseAndANewHolder) {
  play(4);
  // PgBomba counts from 0 and slots from 1: a value of 2 means slot 3.
  const int k = sim->match(owner()).state().Livello4.PgBomba;
  const int holder = clientOfSlot(k + 1);
  ASSERT_GE(holder, 0);
  sim->run(3.0);  // the fuse burns a while first
  ASSERT_LT(sim->match(owner()).state().TempoLivello, 13.0f);
  sim->leave(holder);  // the owner itself, when it drew its own slot
  sim->run(0.5);
  const int now = owner();
  ASSERT_GE(now, 0);
  // Under 13 before the leave and over 14 after it: a fuse that simply went on burning could not
  // pass both.
  EXPECT_GT(sim->match(now).state().TempoLivello, 14.0f) << "the fuse starts again";
  sim->run(0.5);
  const int newHolder = holderSlot(sim->match(now).levelParts().Livello4.BombaScript->BombaPg);
  ASSERT_NE(newHolder, 0) << "one of the three left holds it";
  EXPECT_NE(newHolder, k + 1);
  for (int i : remaining()) {
    Multiplayer& m = sim->match(i);
    ASSERT_TRUE(m.levelParts().Livello4.Bomba) << "client " << i + 1 << " bound the new bomb";
    EXPECT_EQ(holderSlot(m.levelParts().Livello4.BombaScript->BombaPg), newHolder);
    EXPECT_EQ(m.levelParts().Livello4.Bomba->parent(), m.avatarOf(newHolder).get()) << "on the new holder's head";
    EXPECT_EQ(live<Bomba>(i), 1);
  }
}

}  // namespace
}  // namespace party
