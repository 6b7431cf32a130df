/*
 * Plays whole matches with simulated clients joined through in-memory rooms and checks what each
 * client ends up with. A test builds the simulation from options(), steps it with runUntil until a
 * condition on the match flags or records holds, and then reads the MatchRecord on each match
 * object. With four clients, the match owner's record is the reference for the others. With one
 * client, several matches run in a row, and expectMenuState compares the scene after each with
 * counts taken before the first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/characters/MovimentoPg.h"
#include "game/match/Standings.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;

// The given levels are the ones the rounds are expected to play, in that order. The tests share
// one seed and differ in clients, levels and number of matches.
Simulation::Options options(int clients, const test::TempDir& dir, std::vector<int> levels, int matches = 1) {
  Simulation::Options o;
  o.clients = clients;
  o.seed = 21;
  o.dataDir = dir.path();
  o.levels = std::move(levels);
  o.matches = matches;
  return o;
}

// Returns a reference into the client's own record, so a result taken from it should be read
// before the simulation is stepped again.
const std::vector<MatchRecord::MatchResult>& finished(Simulation& sim, int i) {
  return sim.match(i).object().get<MatchRecord>()->finished();
}

// Each save replaces the file by a rename, so a new inode marks a new save.
class SaveWatch {
 public:
  explicit SaveWatch(std::filesystem::path path) : path_(std::move(path)) {}
  // Before the first save stat fails and nothing is counted. Since inode_ starts at 0, the first
  // file found counts as a save. Call this at every step: two saves between two looks count as one
  // at most.
  void look() {
    struct stat st {};
    if (stat(path_.c_str(), &st) == 0 && st.st_ino != inode_) {
      inode_ = st.st_ino;
      ++saves_;
    }
  }
  int saves() const { return saves_; }

 private:
  std::filesystem::path path_;
  ino_t inode_ = 0;
  int saves_ = 0;
};

// True once the slowest client has its result too; clients need not get there in the same step.
bool allFinished(Simulation& sim, std::size_t matches) {
  for (int i = 0; i < sim.size(); ++i)
    if (finished(sim, i).size() < matches) return false;
  return true;
}

// Adds up the points per slot, with index 0 for slot 1: rounds of {4, 3, 2, 1} and {1, 2, 3, 4}
// give {5, 5, 5, 5}.
std::array<int, 4> sumOfPoints(const MatchRecord::MatchResult& r) {
  std::array<int, 4> sum{};
  for (const auto& round : r.rounds)
    for (std::size_t k = 0; k < 4; ++k) sum[k] += round.points[k];
  return sum;
}

TEST(MatchFlow, FourClientsPlayThreeRoundsAndEveryoneShowsTheOwnersResults) {
  // Declared before the simulation, so it is destroyed after it and the data directory outlives
  // the clients that save there.
  test::TempDir dir;
  Simulation sim(options(4, dir, {2, 3, 7}), wiring::inMemoryRooms());
  std::vector<SaveWatch> saves;
  for (int i = 0; i < 4; ++i) saves.emplace_back(SistemaSalvataggio::Percorso(*sim.client(i).app));
  // Waits for all four clients, because the checks below look at the avatars and cameras on every
  // one of them.
  const auto inPlay = [&] {
    for (int i = 0; i < 4; ++i)
      if (!sim.match(i).flags().RoundInCorso) return false;
    return true;
  };
  ASSERT_TRUE(sim.runUntil(inPlay, 100.0));
  for (int i = 0; i < 4; ++i) {
    Multiplayer& m = sim.match(i);
    for (int slot = 1; slot <= 4; ++slot) {
      const Ref<SceneObject>& avatar = m.avatarOf(slot);
      ASSERT_TRUE(avatar);
      EXPECT_EQ(avatar->get<MovimentoPg>()->enabled(), slot == m.seats().NumGiocatore)
          << "only the avatar driven here moves under this client's input (client " << i << ", slot " << slot << ")";
    }
    Camera* follow = m.carrierOf(m.seats().NumGiocatore)->getInChildren<Camera>();
    EXPECT_EQ(sim.client(i).app->get<Renderer>().mainCamera(), follow) << "the own avatar's camera is the main one";
    EXPECT_EQ(m.avatarOf(m.seats().NumGiocatore)->get<MovimentoPg>()->PosCam.get(), follow) << "moving relative to it";
  }
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).flags().CalcoloPunti; }, 60.0));
  EXPECT_EQ(sim.client(0).app->get<Renderer>().mainCamera(),
            sim.match(0).interface().GraficaMenu.CameraUI->get<Camera>())
      << "the menu camera is back for the results";
  ASSERT_TRUE(sim.runUntil(
      [&] {
        // The condition doubles as the poll for saves. Looking before the test for the end means
        // that a save made in the very step that finishes the match is still counted.
        for (SaveWatch& w : saves) w.look();
        return allFinished(sim, 1);
      },
      400.0));
  // The owner can be any of the clients, so it is searched for. The check after the loop keeps -1
  // from being used as an index.
  int owner = -1;
  for (int i = 0; i < 4; ++i)
    if (sim.match(i).matchOwner()) owner = i;
  ASSERT_NE(owner, -1);
  // This reference stays valid because the simulation is not stepped again in this test.
  const MatchRecord::MatchResult& ref = finished(sim, owner)[0];
  ASSERT_EQ(ref.rounds.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(ref.rounds[r].level, (std::array<int, 3>{2, 3, 7})[r]);
    // The points are worked out again from the recorded scores, so the owner's record is checked
    // in itself before the other clients are measured against it.
    EXPECT_EQ(ref.rounds[r].points, roundPoints(ref.rounds[r].scores)) << "round " << r;
  }
  EXPECT_EQ(ref.totals, sumOfPoints(ref));
  // Places by slot, counted from 1. They are computed here from the totals, apart from the
  // placement texts the clients recorded.
  const std::array<int, 4> places = standing(ref.totals);
  for (int i = 0; i < 4; ++i) {
    const MatchRecord::MatchResult& mine = finished(sim, i)[0];
    for (std::size_t r = 0; r < 3; ++r) {
      EXPECT_EQ(mine.rounds[r].level, ref.rounds[r].level) << "client " << i;
      EXPECT_EQ(mine.rounds[r].scores, ref.rounds[r].scores) << "client " << i << " round " << r;
      EXPECT_EQ(mine.rounds[r].points, ref.rounds[r].points) << "client " << i << " round " << r;
    }
    EXPECT_EQ(mine.totals, ref.totals);
    EXPECT_EQ(mine.placements, ref.placements);
    // Each client pays its own player for its own place.
    ASSERT_TRUE(mine.slot >= 1 && mine.slot <= 4);
    // Turns the slot and its place into indexes from 0. For slot 3 in second place, places[2] is 2
    // and place becomes 1, which picks "2°", "you finished second" and 40 coins from the tables
    // below.
    const auto place = static_cast<std::size_t>(places[static_cast<std::size_t>(mine.slot - 1)] - 1);
    EXPECT_EQ(mine.placements[static_cast<std::size_t>(mine.slot - 1)],
              (std::array<std::string, 4>{"1°", "2°", "3°", "4°"})[place]);
    EXPECT_EQ(mine.Posizione, (std::array<std::string, 4>{"you finished first", "you finished second",
                                                          "you finished third", "you finished fourth"})[place]);
    EXPECT_EQ(mine.SoldiPartita, (std::array<int, 4>{50, 40, 30, 20})[place]);
    EXPECT_EQ(mine.SoldiTotali, mine.SoldiPartita) << "a first match on a fresh save";
    EXPECT_EQ(saves[static_cast<std::size_t>(i)].saves(), 1) << "one save per match, client " << i;
    // Reads the save back through the game's own loader, so the coins are checked in what was
    // stored and not just in the match record.
    const auto saved = SistemaSalvataggio::CaricaDati(*sim.client(i).app);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Soldi, mine.SoldiTotali) << "the save holds the new coins";
  }
}

// The countdown shows the level through the own avatar's camera.
TEST(MatchFlow, TheCountdownShowsTheLevelThroughTheOwnAvatarsCamera) {
  test::TempDir dir;
  Simulation sim(options(1, dir, {0, 5, 7}), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  // The menu leaves this timer at 7, as expectMenuState checks, so a value below 1 together with
  // IniziaRound means the countdown is nearly over and play is about to begin.
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().IniziaRound && m.state().TempoSelLivello < 1.0f; }, 100.0));
  Camera* follow = m.carrierOf(m.seats().NumGiocatore)->getInChildren<Camera>();
  EXPECT_EQ(sim.client(0).app->get<Renderer>().mainCamera(), follow) << "the level is on screen during the countdown";
}

}  // namespace
}  // namespace party

namespace party {
namespace {

// Counts this object and everything below it whose tag starts with "Esa"; rfind with position 0
// tests the prefix only. Empty child references are skipped.
int hexagons(const SceneObject& o) {
  int n = o.tag().rfind("Esa", 0) == 0 ? 1 : 0;
  for (const Ref<SceneObject>& child : o.children())
    if (child) n += hexagons(*child);
  return n;
}

// What a return to the menu must leave: no match values, no leftovers, every level object as new.
void expectMenuState(Multiplayer& m, std::size_t objects, int floorTiles, const std::string& when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(m.scene().objectCount(), objects) << "nothing of the match is left in the scene";
  // -1 marks a round without a level. 0 would not do, since it is the number of a real level.
  EXPECT_EQ((std::array<int, 3>{m.state().LvRound1, m.state().LvRound2, m.state().LvRound3}),
            (std::array<int, 3>{-1, -1, -1}));
  EXPECT_EQ(m.state().PuntTotali, (std::array<int, 4>{}));
  EXPECT_EQ(m.state().PuntRound, (std::array<int, 4>{}));
  EXPECT_EQ(m.state().PuntTotaliAnim, (std::array<float, 4>{}));
  EXPECT_EQ(m.state().PuntAttualiRound, (std::array<int, 4>{}));
  EXPECT_EQ(m.state().TempoSelLivello, 7.0f);
  EXPECT_EQ(m.state().TempoLivello, 45.0f);
  EXPECT_FALSE(m.state().Caduto[Slot(1)] || m.state().Caduto[Slot(2)] || m.state().Caduto[Slot(3)] ||
               m.state().Caduto[Slot(4)]);
  EXPECT_FALSE(m.seats().Bot[Slot(2)] || m.seats().Bot[Slot(3)] || m.seats().Bot[Slot(4)]);
  // Seats are numbered from 1, so 0 means that this client has none.
  EXPECT_EQ(m.seats().NumGiocatore, 0);
  EXPECT_EQ(m.interface().Round.SoldiPartita, 0);
  for (const Ref<SceneObject>& level : m.interface().Livelli) EXPECT_FALSE(level->activeSelf());
  for (const Ref<SceneObject>& mark : m.interface().GraficaMenu.LvFatti) EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(m.scene().find("Palla(Clone)"), nullptr);
  // With no tiles the loop below would pass without checking anything.
  ASSERT_FALSE(m.levelParts().Livello2.Caselle.empty());
  for (const Ref<SceneObject>& tile : m.levelParts().Livello2.Caselle)
    EXPECT_EQ(tile->getInChildren<MeshRenderer>()->material, m.levelParts().Livello2.CasellaNeutraMat)
        << "painted tiles neutral";
  // The floors must hang under level 6 at their starting position and hold as many hexagons as
  // before the first match, so a copy with tiles missing fails.
  const Ref<SceneObject>& floors = m.levelParts().Livello6.PianiDiGiocoCreato;
  ASSERT_TRUE(floors);
  EXPECT_EQ(floors->parent(), m.interface().Livelli[6].get());
  EXPECT_EQ(floors->transform().localPosition, Vec3(0.0f, 0.0f, 0.5f));
  EXPECT_EQ(hexagons(*floors), floorTiles) << "a whole new copy of the hexagon floors";
}

// Level 2 paints its tiles and level 6 has the hexagon floors, so both leave traces that the
// return to the menu has to undo.
TEST(MatchFlow, ThreeMatchesInARowEachPlayLikeTheFirstAndLeaveNothingBehind) {
  test::TempDir dir;
  Simulation sim(options(1, dir, {2, 6, 7}, 3), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  // The counts to compare with are taken after one step, with the client in the menu and no match
  // played.
  sim.step();
  const std::size_t menuObjects = m.scene().objectCount();
  const int floorTiles = hexagons(*m.levelParts().Livello6.PianiDiGiocoCreato);
  // A count of zero would make the later comparison of the floors meaningless.
  ASSERT_GT(floorTiles, 0);
  const auto* autoplay = m.object().get<content::Autoplay>();
  for (int match = 1; match <= 3; ++match) {
    ASSERT_TRUE(sim.runUntil([&] { return autoplay->returned() == match; }, 400.0)) << "match " << match;
    // The match's copy of the menu's event system stays until the next avatar is seated.
    expectMenuState(m, menuObjects + 1, floorTiles, "after match " + std::to_string(match));
    // The record keeps the earlier matches as well, so the one just played is the last entry.
    const MatchRecord::MatchResult& r = finished(sim, 0).back();
    ASSERT_EQ(r.rounds.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(r.rounds[k].level, (std::array<int, 3>{2, 6, 7})[k]);
    EXPECT_EQ(r.totals, sumOfPoints(r));
  }
  const auto& all = finished(sim, 0);
  // The save starts without coins, so the total after the third match is the sum of the three
  // payments. A match that paid twice, or lost the earlier coins, would break it.
  EXPECT_EQ(all[2].SoldiTotali, all[0].SoldiPartita + all[1].SoldiPartita + all[2].SoldiPartita)
      << "coins add up over the matches";
}

}  // namespace
}  // namespace party
