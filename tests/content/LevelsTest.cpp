/*
 * Checks the built levels against what the game and its bots rely on: spawn points, waypoints,
 * walkable surfaces, tags, heights and trigger volumes. The fixture starts a client per test;
 * switchOn() activates one level, after which objects are looked up by name or tag. Such lookups
 * find active objects alone, so switchOn() has to come before at(). One table of levels and
 * labyrinth variants drives the point and path tests, and another drops a physical probe into the
 * layout and reads which volumes it entered. The maze solver is tested by itself on small grids.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/client/GameClient.h"
#include "content/levels/HexagonFloors.h"
#include "content/levels/Levels.h"
#include "content/levels/Maze.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Esagono.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

// The real scene on a headless client, every level switched off as the game starts.
class Levels : public ::testing::Test {
 protected:
  void SetUp() override { client_ = test::startedClient(dir_.path()); }

  Multiplayer& m() { return *client_.match; }
  Scene& scene() { return client_.app->scene(); }
  SceneObject& root(int level) { return *m().interface().Livelli[static_cast<std::size_t>(level)]; }

  // Switches one level on, as the draw does, with the labyrinth's given variant; the next frame
  // brings its navigation surface up.
  void switchOn(int level, int variant = 0) {
    // Names such as Spawn1 and PosBot0 recur from level to level, so the others must be off for a
    // lookup to mean this level.
    for (int k = 0; k < content::kLevelCount; ++k) root(k).setActive(k == level);
    // The variants are set for other levels too, where the labyrinth's root is off and hides them.
    for (std::size_t v = 0; v < m().levelParts().Livello1.TipiLabirinti.size(); ++v)
      m().levelParts().Livello1.TipiLabirinti[v]->setActive(static_cast<int>(v) == variant);
    client_.app->frame();
  }

  static bool inside(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
      if (p == &ancestor) return true;
    return false;
  }

  // The waypoint numbers found by name among the active objects, up to 40.
  std::vector<int> waypointsFound() {
    // All the numbers are tried, not just the expected ones, so a point of another variant left on
    // shows up.
    std::vector<int> found;
    for (int i = 0; i < 40; ++i)
      if (scene().find("PosBot" + std::to_string(i))) found.push_back(i);
    return found;
  }

  Vec3 at(const std::string& name) { return scene().find(name)->transform().position(); }

  test::TempDir dir_;
  content::GameClient client_;
};

// Both ends count: range(5, 9) is 5, 6, 7, 8, 9.
std::vector<int> range(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

struct PointsCase {
  int level;
  int variant;
  std::vector<int> waypoints;  // the numbers the bots' draws can produce there
};

// Labyrinth variant v owns the five numbers from 5v, so variant 2 has 10 to 14; the hexagon level
// has four for each of its four floors. An empty list means that no waypoint may be found.
const PointsCase kPoints[] = {
    {0, 0, range(0, 8)},   {1, 0, range(0, 4)},  {1, 1, range(5, 9)}, {1, 2, range(10, 14)},
    {1, 3, range(15, 19)}, {2, 0, range(0, 8)},  {3, 0, {}},          {4, 0, {}},
    {5, 0, range(0, 8)},   {6, 0, range(0, 15)}, {7, 0, {}},          {8, 0, range(0, 7)},
};

TEST_F(Levels, EveryLevelStartsOffAndOnlyTheActiveOnesPointsAreFound) {
  ASSERT_EQ(m().interface().Livelli.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_FALSE(root(k).activeSelf()) << "level " << k;
  EXPECT_EQ(scene().find("Spawn1"), nullptr);
  EXPECT_EQ(scene().find("PosBot0"), nullptr);
  for (const PointsCase& c : kPoints) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " variant " + std::to_string(c.variant));
    switchOn(c.level, c.variant);
    // In the labyrinth the spawn points must hang under the chosen variant, not merely under the
    // level.
    const SceneObject& own =
        c.level == 1 ? *m().levelParts().Livello1.TipiLabirinti[static_cast<std::size_t>(c.variant)] : root(c.level);
    for (int slot = 1; slot <= 4; ++slot) {
      SceneObject* spawn = scene().find("Spawn" + std::to_string(slot));
      ASSERT_NE(spawn, nullptr);
      EXPECT_TRUE(inside(*spawn, own));
    }
    EXPECT_EQ(waypointsFound(), c.waypoints);
    for (int i : c.waypoints) EXPECT_TRUE(inside(*scene().find("PosBot" + std::to_string(i)), root(c.level)));
  }
}

// Every spawn point reaches every other one and every waypoint over the level's surface, which
// is there because the level was switched on. In the hexagon level each floor is its own walk.
TEST_F(Levels, TheSurfaceOfEachLevelLinksItsSpawnPointsAndWaypoints) {
  auto& navigation = client_.app->get<Navigation>();
  for (const PointsCase& c : kPoints) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " variant " + std::to_string(c.variant));
    switchOn(c.level, c.variant);
    const NavMesh* surface = navigation.surfaceAt(at("Spawn1"));
    ASSERT_NE(surface, nullptr);
    std::vector<Vec3> targets;
    for (int slot = 2; slot <= 4; ++slot) targets.push_back(at("Spawn" + std::to_string(slot)));
    // Waypoints 4 to 15 lie on the lower hexagon floors, which no walk from Spawn1 reaches; the
    // next test covers them.
    for (int i : c.waypoints)
      if (c.level != 6 || i < 4) targets.push_back(at("PosBot" + std::to_string(i)));
    for (const Vec3& to : targets) {
      const NavPath path = surface->findPath(at("Spawn1"), to);
      EXPECT_EQ(path.status, NavPathStatus::Complete) << "to " << to.x << ", " << to.z;
    }
  }
}

// One surface holds the floors, each with four waypoints: on floor 2 the walks go from 8 to 9, 10
// and 11.
TEST_F(Levels, EachHexagonFloorIsWalkableFromItsFirstWaypoint) {
  switchOn(6);
  const NavMesh* surface = client_.app->get<Navigation>().surfaceAt(at("PosBot0"));
  ASSERT_NE(surface, nullptr);
  for (int floor = 0; floor < content::kHexagonFloors; ++floor)
    for (int i = 1; i < 4; ++i) {
      const Vec3 from = at("PosBot" + std::to_string(4 * floor)), to = at("PosBot" + std::to_string(4 * floor + i));
      EXPECT_EQ(surface->findPath(from, to).status, NavPathStatus::Complete) << "floor " << floor << " waypoint " << i;
    }
}

TEST_F(Levels, TheHexagonFloorsKeepTheirBandsTagsAndLayers) {
  const SceneObject& copy = *m().levelParts().Livello6.PianiDiGiocoCreato;
  EXPECT_EQ(copy.name(), "PianiDiGioco(Clone)");
  EXPECT_EQ(copy.parent(), &root(6));
  EXPECT_EQ(copy.transform().localPosition, Vec3(0, 0, 0.5f));
  // Band k: an avatar standing on its tiles is at a height inside the band.
  const float bandTop[] = {100, 3, 0, -3}, bandBottom[] = {3, 0, -3, -6};
  const int layers[] = {10, 9, 8, 0};
  for (int band = 0; band < 4; ++band) {
    const auto tiles = scene().findAllWithTag("Esa" + std::to_string(band + 1));
    EXPECT_TRUE(tiles.empty()) << "the level is off, so are its tiles";
  }
  switchOn(6);
  for (int band = 0; band < 4; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    const auto tiles = scene().findAllWithTag("Esa" + std::to_string(band + 1));
    ASSERT_GT(tiles.size(), 30u);
    for (const SceneObject* t : tiles) {
      // Centre plus half the height gives the tile's top, and 0.1 puts the feet just above it:
      // centre 1 and height 0.2 give 1.2, inside band 1 (0 to 3). The lower bound is excluded and
      // the upper included, so a height of exactly 3 belongs to band 1 and not to band 0.
      const float standing = t->transform().position().y + t->transform().lossyScale().y / 2 + 0.1f;
      EXPECT_GT(standing, bandBottom[band]);
      EXPECT_LE(standing, bandTop[band]);
      EXPECT_EQ(t->layer(), layers[band]);
      EXPECT_NE(t->get<Esagono>(), nullptr) << "every tile breaks under an avatar";
    }
    for (int i = 4 * band; i < 4 * band + 4; ++i) {
      const float y = at("PosBot" + std::to_string(i)).y;
      EXPECT_GT(y, bandBottom[band]);
      EXPECT_LE(y, bandTop[band]);
    }
  }
  // The fall volume lies below the lowest band, which ends at -6.
  const SceneObject* fall = scene().find("CollisoreCaduta");
  ASSERT_NE(fall, nullptr);
  EXPECT_NEAR(fall->transform().position().y, -8.0f, 0.5f);
}

// The return to the menu removes the worn floors and places a fresh copy from the template.
TEST_F(Levels, AFreshCopyOfTheFloorsReplacesAWornOne) {
  switchOn(6);
  const std::size_t whole = scene().findAllWithTag("Esa1").size();
  // One tile is removed first, so that a copy made from the worn floors instead of the template
  // would come out one short of whole.
  scene().remove(*scene().findWithTag("Esa1"));
  scene().remove(*m().levelParts().Livello6.PianiDiGiocoCreato);
  EXPECT_TRUE(scene().findAllWithTag("Esa1").empty());
  SceneObject* fresh =
      m().levelParts().Livello6.PianiDiGioco.spawn(m().object().transform().position(), Quat(1, 0, 0, 0), &root(6));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name(), "PianiDiGioco(Clone)");
  EXPECT_EQ(scene().findAllWithTag("Esa1").size(), whole);
  EXPECT_EQ(waypointsFound(), range(0, 15));
}

// Numbers the game uses in world space meet the floors they are meant for.
TEST_F(Levels, WorldPlacesTheGameFixesLieOnTheirFloors) {
  // Drops appear anywhere in Xmin..Xmax, Zmin..Zmax and fall onto level 3's floor at y 0.
  const auto& drops = m().levelParts().Livello3;
  EXPECT_LT(drops.Xmin, drops.Xmax);
  EXPECT_LT(drops.Zmin, drops.Zmax);
  switchOn(3);
  const NavMesh* field = client_.app->get<Navigation>().surfaceAt(at("Spawn1"));
  ASSERT_NE(field, nullptr);
  // The four corners of the drop area are probed with a sideways tolerance of 0.1, so the surface
  // has to reach practically to each corner.
  for (float x : {drops.Xmin, drops.Xmax})
    for (float z : {drops.Zmin, drops.Zmax}) {
      const auto below = field->nearestPoint({x, 0, z}, {0.1f, 0.5f, 0.1f});
      ASSERT_TRUE(below.has_value()) << x << ", " << z;
      EXPECT_NEAR(below->y, 0.0f, 0.3f);
    }
  EXPECT_EQ(drops.OggettiDroppabili, (std::vector<std::string>{"Teschio", "Dinamite", "Caramella", "Moneta", "Orologio",
                                                               "SaccaSoldi", "Trofeo", "Gemma"}));

  // Tile explosions go off at (tile x, 0.4, tile z): the tiles' tops are at world y 0.
  ASSERT_FALSE(m().levelParts().Livello5.Mattonelle.empty());
  for (const auto& tile : m().levelParts().Livello5.Mattonelle) {
    const SceneObject& t = *tile;
    // A top at 0 means a centre half a height below it: a tile 0.4 high sits at y -0.2.
    EXPECT_NEAR(t.transform().position().y + t.get<BoxCollider>()->size().y / 2, 0.0f, 1e-4f);
  }

  // The wall run's falling edge is at world z 234, and the walls start at its far end.
  switchOn(8);
  const NavMesh* run = client_.app->get<Navigation>().surfaceAt(at("Spawn1"));
  ASSERT_NE(run, nullptr);
  const Vec3 spawnWall = m().levelParts().Livello8.PosSpawnMuro->transform().position();
  // The two probes bracket the edge: with 0.2 to either side, the first looks from z 234.4 to
  // 234.8 and must find floor, the second from 233.3 to 233.7 and must find none.
  EXPECT_TRUE(run->nearestPoint({spawnWall.x, 0, 234.6f}, {0.2f, 0.5f, 0.2f}).has_value());
  EXPECT_FALSE(run->nearestPoint({spawnWall.x, 0, 233.5f}, {0.2f, 0.5f, 0.2f}).has_value());
  EXPECT_GT(spawnWall.z, at("Spawn1").z);
  EXPECT_GE(m().levelParts().Livello8.TempoSpawn, 1.0f) << "one wall every few seconds, not one a frame";
}

TEST_F(Levels, ThePaintFloorIsTenByTenNeutralTriggerTiles) {
  const auto& tiles = m().levelParts().Livello2.Caselle;
  ASSERT_EQ(tiles.size(), 100u);
  for (const auto& tile : tiles) {
    EXPECT_EQ(tile->tag(), "Cubo");
    EXPECT_TRUE(tile->get<BoxCollider>()->isTrigger());
    EXPECT_EQ(tile->get<MeshRenderer>()->material, m().levelParts().Livello2.CasellaNeutraMat);
  }
  // The list is readable with the level off, but a tag search needs it on; 100 again means that no
  // other active object bears the tag.
  switchOn(2);
  EXPECT_EQ(scene().findAllWithTag("Cubo").size(), 100u);
}

// Each labyrinth's last waypoint is on its finish, and every variant has its own camera.
TEST_F(Levels, EveryLabyrinthLeadsToItsFinish) {
  ASSERT_EQ(m().levelParts().Livello1.TipiLabirinti.size(), 4u);
  ASSERT_EQ(m().levelParts().Livello1.Camera.size(), 4u);
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE("variant " + std::to_string(v));
    switchOn(1, v);
    EXPECT_FALSE(m().levelParts().Livello1.Camera[static_cast<std::size_t>(v)]->activeSelf());
    const SceneObject* finish = scene().find("Arrivo");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->tag(), "Arrivo");
    // A point-in-box test: the waypoint, raised by 0.5, may differ from the finish's position by
    // at most half the box size on each axis. Variant 2 is checked with PosBot14, from 5 * 2 + 4.
    const Vec3 half = finish->get<BoxCollider>()->size() / 2.0f;
    const Vec3 d =
        glm::abs(at("PosBot" + std::to_string(5 * v + 4)) + Vec3(0, 0.5f, 0) - finish->transform().position());
    EXPECT_TRUE(d.x <= half.x && d.y <= half.y && d.z <= half.z);
  }
}

// A body of an avatar's size, noting the volumes it enters.
struct VolumeProbe : Component {
  // Repeated entries are kept, so a walk over several tiles can be counted.
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.object().tag()); }
};

// What is expected follows from walk and tag: a walk must enter the tagged volume at least three
// times, a tag without a walk at least once, and an empty tag asks that the floor holds the probe.
struct VolumeCase {
  const char* what;
  int level;
  int variant;
  const char* from;  // a named point of the level, or "" for the level's origin
  Vec3 offset;
  const char* tag;  // the volume that must be entered, or "" for none at all
  Vec3 walk{0.0f};  // a horizontal velocity kept up all along
};

const VolumeCase kVolumes[] = {
    {"walking over the paint tiles", 2, 0, "Spawn1", {0, 0.02f, 0}, "Cubo", {2, 0, 2}},
    {"the finish of labyrinth 1", 1, 0, "PosBot4", {0, 0.3f, 0}, "Arrivo"},
    {"the finish of labyrinth 4", 1, 3, "PosBot19", {0, 0.3f, 0}, "Arrivo"},
    {"off the hexagon floors", 6, 0, "", {14, 4, 0.5f}, "CollisoreCaduta"},
    {"through every hexagon floor", 6, 0, "PosBot0", {0, 0.2f, 0}, ""},
    {"off the tile grid", 5, 0, "", {-2, 0.5f, 10}, "CollisoreCaduta"},
    {"off the wall run's falling edge", 8, 0, "", {0, 0.5f, -1.5f}, "CollisoreCaduta"},
    {"standing in the crown arena", 0, 0, "Spawn3", {0, 0.3f, 0}, ""},
    {"standing on the ball field", 7, 0, "Spawn2", {0, 0.3f, 0}, ""},
};

TEST_F(Levels, BodiesMeetTheVolumesWhereTheLayoutPutsThem) {
  for (const VolumeCase& c : kVolumes) {
    SCOPED_TRACE(c.what);
    switchOn(c.level, c.variant);
    // Without a named point the offset counts from the level's root, which suits places beside the
    // floor.
    const Vec3 base = *c.from ? at(c.from) : root(c.level).transform().position();
    SceneObject& probe = scene().create("Sonda");
    probe.transform().localPosition = base + c.offset;
    // Frozen rotation keeps the capsule upright. Its centre at half the height puts its foot at
    // the object's position, so the y checked below is the height of the feet.
    probe.add<RigidBody>().setConstraints(Freeze::Rotation);
    probe.add<CapsuleCollider>(0.35f, 1.6f).setCenter({0, 0.8f, 0});
    auto& seen = probe.add<VolumeProbe>();
    auto& body = *probe.get<RigidBody>();
    for (int i = 0; i < 150; ++i) {  // 2.5 s: time to fall 30 units
      // The sideways speed is set anew before each frame, while the vertical one is carried over
      // so that gravity keeps working. At 2 units a second the walk covers about 5 on x and on z.
      if (c.walk != Vec3(0)) body.setVelocity(c.walk + Vec3(0, body.velocity().y, 0));
      client_.app->frame();
    }
    const auto entries = std::count(seen.entered.begin(), seen.entered.end(), std::string(c.tag));
    if (c.walk != Vec3(0)) {
      EXPECT_GE(entries, 3) << "tile after tile";
    } else if (*c.tag) {
      EXPECT_GE(entries, 1);
    } else {
      // Only the fall volume is ruled out here; entering another one would pass.
      EXPECT_EQ(std::count(seen.entered.begin(), seen.entered.end(), "CollisoreCaduta"), 0);
      EXPECT_NEAR(probe.transform().position().y, base.y, 0.5f) << "the floor holds it";
    }
    // The cases share one scene, so a probe left behind could meet the next one.
    scene().remove(probe);
  }
}

// In the grids # blocks, S is the start and F the finish; cells are row, column, and the path runs
// from S to F with both included.
TEST(Maze, TheWayToTheFinishIsShortestOrMissing) {
  const content::Maze open({"#F#", "#.#", "#S#"});
  const auto path = open.solution();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path.front(), (content::Maze::Cell{2, 1}));
  EXPECT_EQ(path.back(), (content::Maze::Cell{0, 1}));
  // From S at (4, 3) the way is (3, 3), (3, 2), (3, 1), (2, 1), (1, 1), six cells in all; the
  // opening above (3, 3) is a dead end.
  const content::Maze detour({"#####", "#F#.#", "#.#.#", "#...#", "###S#"});
  EXPECT_EQ(detour.solution().size(), 6u);
  const content::Maze walled({"#F#", "###", "#S#"});
  EXPECT_TRUE(walled.solution().empty());
}

TEST_F(Levels, TheEventSystemFieldSpawnsALocalCopy) {
  SceneObject* copy = m().interface().SistemaEventi.spawn();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "EventSystem(Clone)");
  EXPECT_NE(copy->get<EventSystem>(), nullptr);
}

}  // namespace
}  // namespace party
