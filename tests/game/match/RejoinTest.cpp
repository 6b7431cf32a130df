/*
 * Takes one of four simulated clients out of a match, by ending its game or by cutting its line,
 * and checks what the others see meanwhile and whether the player gets the seat back. The fixture
 * builds the simulation, runs it to a wanted phase and round, and looks the match owner up afresh
 * whenever it is needed, because the owner may be the one that left. The parameterized test covers
 * a quick return in many phases and levels; the other two cover a wait that ran out and a return
 * through the menu button. Where the match is played to its end, the clients' records are
 * compared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/client/MatchRecord.h"
#include "content/screens/RejoinOffer.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/input/Input.h"
#include "platform/ui/UiService.h"
#include "platform/ui/UIText.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;
using Phase = Multiplayer::Phase;

// One player's game is killed in a phase of a round and started again on its data folder a few
// seconds later; the owner's game among them in some cases.
struct Drop {
  Phase phase;
  int round;  // 1..3
  // The level of each round in order, so round r plays levels[r - 1]: with {0, 1, 2}, round 2
  // plays level 1.
  std::vector<int> levels;
  // True drops the client that owns the match when the phase is reached, so another client has to
  // take the ownership over; false drops a client that does not own it.
  bool owner;
};

// GoogleTest finds this function through Drop's namespace and prints the parameter with it in
// failure messages; without it the struct would show up as raw bytes.
void PrintTo(const Drop& d, std::ostream* os) {
  *os << "phase " << static_cast<int>(d.phase) << " round " << d.round << (d.owner ? " (owner)" : "");
}

class Rejoin : public ::testing::Test {
 protected:
  // Has to come first in a test, since sim is null until then and the other helpers use it.
  // heldSeatMs sets how long the rooms hold the seat of a player who is gone.
  void start(std::vector<int> levels, std::uint64_t heldSeatMs = rooms::Limits{}.heldSeatMs) {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 5;
    o.dataDir = dir.path();
    o.levels = std::move(levels);
    sim = std::make_unique<Simulation>(o, wiring::inMemoryRooms({}, {}, heldSeatMs));
  }
  Multiplayer& m(int i) { return sim->match(i); }
  // Clients that have left are skipped, so the result is a client still running; -1 means that
  // none of them owns the match.
  int owner() {
    for (int i = 0; i < sim->size(); ++i)
      if (!sim->left(i) && m(i).matchOwner()) return i;
    return -1;
  }
  // Every client has to be in the phase and round at the same step, so this belongs before anyone
  // is dropped.
  bool reach(Phase phase, int round) {
    return sim->runUntil(
        [&] {
          for (int i = 0; i < sim->size(); ++i) {
            const MatchState& s = m(i).state();
            // A round's level is -1 until it is drawn, so the number of drawn levels is the
            // current round: 2, 1, -1 counts as round 2.
            const int drawn = (s.LvRound1 != -1) + (s.LvRound2 != -1) + (s.LvRound3 != -1);
            if (m(i).phase() != phase || drawn != round) return false;
          }
          return true;
        },
        400.0);
  }
  // Seats count from 1 and the labels from 0, so seat 4 has its name in NomiPgT[3].
  const std::string& label(int i, int slot) {
    return m(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text;
  }
  // The player's own avatar on its seat, on its game and on the owner's.
  bool backOnSeat(int dropped, int slot) {
    const Ref<SceneObject>& mine = m(dropped).avatarOf(slot);
    const Ref<SceneObject>& seen = m(owner()).avatarOf(slot);
    return mine && mine->get<NetworkView>()->isMine() && seen && !seen->parent()->name().starts_with("Bot");
  }
  // True once every client has recorded at least one finished match. A client that came back too
  // late and stays on the menu has no record and keeps this false.
  bool finished() {
    for (int i = 0; i < sim->size(); ++i)
      if (m(i).object().get<MatchRecord>()->finished().empty()) return false;
    return true;
  }

  // Declared before sim so that it is destroyed after it; a rejoining game also starts again on
  // this same folder.
  test::TempDir dir;
  std::unique_ptr<Simulation> sim;
};

// GoogleTest wants unique names made of letters, digits and underscores. kPhases is indexed by the
// numeric value of the phase, so it has to follow the order of the Phase enum. Drop{Phase::Play,
// 2, {0, 1, 2}, true} becomes "Play_Round2_Level1_Owner".
std::string caseName(const ::testing::TestParamInfo<Drop>& p) {
  static const char* const kPhases[] = {"Menu", "Search", "Seated", "Draw", "Countdown", "Play", "Results", "MatchEnd"};
  std::string n = std::string(kPhases[static_cast<int>(p.param.phase)]) + "_Round" + std::to_string(p.param.round);
  if (p.param.phase == Phase::Play)
    n += "_Level" + std::to_string(p.param.levels[static_cast<std::size_t>(p.param.round - 1)]);
  return n + (p.param.owner ? "_Owner" : "");
}

class RejoinInPhase : public Rejoin, public ::testing::WithParamInterface<Drop> {};

TEST_P(RejoinInPhase, ABotKeepsTheSeatThenThePlayerPlaysOnAndEveryoneAgrees) {
  const Drop d = GetParam();
  start(d.levels);
  ASSERT_TRUE(reach(d.phase, d.round)) << "the phase came";
  const int ownerBefore = owner();
  // Adding 2 modulo 4 always gives a different client: with owner 3 it is client 1.
  const int dropped = d.owner ? ownerBefore : (ownerBefore + 2) % 4;
  // The seat and the nickname are taken while the game still runs; everything after the leave is
  // checked against them.
  const int slot = m(dropped).seats().NumGiocatore;
  const std::string name = sim->client(dropped).app->get<NetClient>().nickname();
  sim->leave(dropped);
  // One second for the others to put a bot on the seat and, if the owner was dropped, for another
  // client to become owner.
  sim->run(1.0);
  const int standInOwner = owner();
  ASSERT_GE(standInOwner, 0);
  const Ref<SceneObject>& standIn = m(standInOwner).avatarOf(slot);
  ASSERT_TRUE(standIn) << "a bot is on the seat";
  EXPECT_TRUE(standIn->parent()->name().starts_with("Bot"));
  for (int i = 0; i < 4; ++i)
    if (i != dropped) {
      EXPECT_EQ(label(i, slot), name + " (bot)") << "client " << i + 1;
      EXPECT_TRUE(m(i).seatHeld(slot));
    }

  // With the second above, the player has been away for 3 seconds when the game starts again.
  sim->run(2.0);
  sim->rejoin(dropped);
  // A match that was already at its end may be over for the returning player, so getting the seat
  // back is required only in the other phases.
  const bool matchOver = d.phase == Phase::MatchEnd;
  const bool back = sim->runUntil([&] { return backOnSeat(dropped, slot); }, 2.0);
  if (!matchOver) {
    ASSERT_TRUE(back) << "the player's own avatar is on its seat on every copy within 2 s";
    EXPECT_EQ(m(dropped).seats().NumGiocatore, slot);
    EXPECT_FALSE(m(owner()).seats().Bot[Slot(slot)]);
  }
  // Movement can be asked for only while the round is in play and the player is not out. Both are
  // tested again after the second, because the round may end or the player may go out during it.
  if (back && m(dropped).phase() == Phase::Play && !m(dropped).isOut(slot)) {
    const Vec3 from = m(dropped).avatarOf(slot)->transform().position();
    sim->run(1.0);
    if (m(dropped).phase() == Phase::Play && !m(dropped).isOut(slot)) {
      EXPECT_GT(glm::length(m(dropped).avatarOf(slot)->transform().position() - from), 1.5f)
          << "it runs on under its player, not only settles";
    }
  }

  // A player who returns to a match at its end may land on the menu without a record, so waiting
  // for finished() alone could run into the time limit.
  ASSERT_TRUE(sim->runUntil([&] { return finished() || (matchOver && m(dropped).phase() == Phase::Menu); }, 400.0));
  if (matchOver && m(dropped).object().get<MatchRecord>()->finished().empty()) {
    EXPECT_EQ(m(dropped).phase(), Phase::Menu) << "too late for the match: back in the menu";
    return;
  }
  // The wait above can also stop because the dropped client is on the menu, so all four records
  // are waited for before any finished()[0] is read.
  ASSERT_TRUE(sim->runUntil([&] { return finished(); }, 400.0));
  const Simulation::Agreement a = sim->agreement();
  EXPECT_EQ(a.agreeing, 4) << "the rejoined game ends with everyone else's rounds and totals";
  const auto& reference = m(owner()).object().get<MatchRecord>()->finished()[0];
  EXPECT_EQ(reference.rounds.size(), 3u);
  for (int i = 0; i < 4; ++i) {
    const auto& names = m(i).object().get<MatchRecord>()->finished()[0].names;
    EXPECT_EQ(names, reference.names) << "client " << i + 1;
    EXPECT_EQ(names[static_cast<std::size_t>(slot - 1)], name) << "the name came back, client " << i + 1;
  }
}

// The nine Play cases go through levels 0 to 8 once each: round 2 of {3, 4, 5} is level 4, for
// example. Three of them, on levels 1, 5 and 6, drop the owner.
INSTANTIATE_TEST_SUITE_P(
    Phases, RejoinInPhase,
    ::testing::Values(Drop{Phase::Seated, 1, {2, 1, 3}, false}, Drop{Phase::Draw, 2, {2, 1, 3}, false},
                      Drop{Phase::Countdown, 1, {2, 1, 3}, true}, Drop{Phase::Results, 2, {2, 1, 3}, false},
                      Drop{Phase::MatchEnd, 3, {2, 1, 3}, false}, Drop{Phase::Play, 1, {0, 1, 2}, false},
                      Drop{Phase::Play, 2, {0, 1, 2}, true}, Drop{Phase::Play, 3, {0, 1, 2}, false},
                      Drop{Phase::Play, 1, {3, 4, 5}, false}, Drop{Phase::Play, 2, {3, 4, 5}, false},
                      Drop{Phase::Play, 3, {3, 4, 5}, true}, Drop{Phase::Play, 1, {6, 7, 8}, true},
                      Drop{Phase::Play, 2, {6, 7, 8}, false}, Drop{Phase::Play, 3, {6, 7, 8}, false}),
    caseName);

// Back a moment after the wait ran out: the seat is a leaver's, and the game is told in the menu.
TEST_F(Rejoin, JustAfterTheWaitTheSeatIsLostAndTheGameStaysInTheMenu) {
  start({2, 1, 3}, 5000);
  ASSERT_TRUE(reach(Phase::Play, 1));
  const int dropped = (owner() + 1) % 4;
  const int slot = m(dropped).seats().NumGiocatore;
  const std::string name = sim->client(dropped).app->get<NetClient>().nickname();
  sim->leave(dropped);
  // The seat is held for 5000 ms, so 5.5 s ends half a second after the wait ran out: the bot is
  // gone and the label has to read "Disconnected" instead of "(bot)".
  sim->run(5.5);
  for (int i = 0; i < 4; ++i)
    if (i != dropped) {
      EXPECT_EQ(label(i, slot), name + " Disconnected") << "client " << i + 1;
      EXPECT_FALSE(m(i).avatarOf(slot)) << "the bot went with the wait, client " << i + 1;
      EXPECT_TRUE(m(i).isOut(slot));
    }
  sim->rejoin(dropped);
  sim->run(3.0);
  EXPECT_EQ(m(dropped).phase(), Phase::Menu);
  EXPECT_FALSE(sim->client(dropped).app->get<NetClient>().inRoom());
  EXPECT_FALSE(m(dropped).canRejoin()) << "the seat is forgotten";
  EXPECT_TRUE(m(dropped).interface().GraficaMenu.ErroreConnessione->activeSelf()) << "the player is told why";
  const auto* offer = m(dropped).scene().find("Home")->get<content::RejoinOffer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->control->activeSelf()) << "no \"Rejoin match\" for a seat that is gone";
}

// The line drops for ten seconds in round 2 and comes back: the game is on its menu meanwhile, and
// its player presses "Rejoin match" as soon as the line is back.
TEST_F(Rejoin, ALineDownTenSecondsInRound2ComesBackThroughRejoinMatchOnTheMenu) {
  start({2, 1, 3});
  ASSERT_TRUE(reach(Phase::Play, 2));
  const int dropped = (owner() + 2) % 4;
  const int slot = m(dropped).seats().NumGiocatore;
  const std::string name = sim->client(dropped).app->get<NetClient>().nickname();
  m(dropped).object().get<content::Autoplay>()->setEnabled(false);  // the player's hands, below
  const auto* offer = m(dropped).scene().find("Home")->get<content::RejoinOffer>();
  ASSERT_NE(offer, nullptr);
  const double droppedAt = sim->seconds();
  sim->dropLine(dropped, 10.0);

  // Both sides have to notice the break: the others show the bot's label, and the dropped game is
  // on its menu with the button visible. The limit of 9 s keeps the whole wait inside the 10 s
  // that the line is down.
  const bool noticed = sim->runUntil(
      [&] {
        for (int i = 0; i < 4; ++i)
          if (i != dropped && label(i, slot) != name + " (bot)") return false;
        return m(dropped).phase() == Phase::Menu && offer->control->activeSelf();
      },
      9.0);
  ASSERT_TRUE(noticed) << "a bot plays the seat for the others, and the game is on its menu with \"Rejoin match\"";
  // Runs out the rest of the ten seconds, however long the wait above took: if it took 3 s,
  // another 7 s pass here.
  sim->run(droppedAt + 10.0 - sim->seconds());
  ASSERT_TRUE(offer->control->activeSelf());
  // A finger on the button where the menu shows it: nothing over it takes the press.
  App& app = *sim->client(dropped).app;
  const auto at = app.get<UiService>().screenRect(*offer->control);
  ASSERT_TRUE(at) << "\"Rejoin match\" is on the screen";
  app.get<Input>().touchDown(0, at->center());
  sim->step();
  app.get<Input>().touchUp(0, at->center());
  sim->step();
  EXPECT_TRUE(m(dropped).rejoinPending()) << "the press set off the way back";
  const bool back = sim->runUntil([&] { return backOnSeat(dropped, slot); }, 2.0);
  ASSERT_TRUE(back) << "the player's own avatar is on its seat on every copy within 2 s of pressing";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(label(i, slot), name) << "client " << i + 1;

  ASSERT_TRUE(sim->runUntil([&] { return finished(); }, 400.0));
  EXPECT_EQ(sim->agreement().agreeing, 4) << "the same rounds and totals on all four";
}

}  // namespace
}  // namespace party
