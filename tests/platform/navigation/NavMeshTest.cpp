/*
 * Builds small levels from static colliders, asks Navigation for their navmesh and checks the
 * paths found on it. The colliders under a level's root become one triangle surface, the navmesh
 * is built from that, and findPath answers with a status and a list of corners. Two corners mean a
 * straight walk, three or more a way round something. Navigation keeps the mesh it built for a
 * level, so a test that changes a level calls invalidate or prepare before it expects new paths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavSurface.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/navigation/NavFixture.h"

namespace party::test {
namespace {

class NavMeshTest : public NavFixture {};

// Adds up the straight pieces between neighbouring corners. Starting at 1 makes a path of no
// corners or one corner 0 long.
float length(const NavPath& p) {
  float d = 0;
  for (std::size_t i = 1; i < p.corners.size(); ++i) d += glm::length(p.corners[i] - p.corners[i - 1]);
  return d;
}

TEST_F(NavMeshTest, PathGoesRoundTheWall) {
  // The floor reaches z = +-8 and the wall z = +-5, which leaves a gap 3 wide at each end.
  SceneObject& level = floorWithWall("Arena", 0);
  const NavMesh* mesh = navigation().surface(level);
  ASSERT_NE(mesh, nullptr);
  const NavPath path = mesh->findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.1f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
  // Round an end of the wall, which reaches z = +-5, keeping the agent's radius off it.
  float widest = 0;
  for (const Vec3& c : path.corners) widest = std::max(widest, std::abs(c.z));
  EXPECT_GT(widest, 5.2f);
  // Half the way runs from (-5, 0) to about (0, 5.2), which is sqrt(25 + 27) = 7.2 long, so the
  // whole must be more than 14.4. Straight through the wall it would be 10.
  EXPECT_GT(length(path), 2 * std::sqrt(25.0f + 27.0f));
}

TEST_F(NavMeshTest, UnreachableEndGivesAPartialPathToTheNearestPoint) {
  SceneObject& level = scene().create("Islands");
  // Main ends at x = 4 and Island begins at x = 8.5, so nothing joins the two floors.
  block(level, "Main", {0, -0.25f, 0}, {8, 0.5f, 8});
  block(level, "Island", {10, -0.25f, 0}, {3, 0.5f, 3});
  const NavMesh* mesh = navigation().surface(level);
  ASSERT_NE(mesh, nullptr);
  struct Case {
    Vec3 from, to;
    NavPathStatus status;
    float endX;
  };
  // The main floor's walkable edge is its own edge less the agent's radius: x = 3.6.
  for (const Case& c : {
           Case{{0, 0, 0}, {10, 0, 0}, NavPathStatus::Partial, 3.6f},     // on another island
           Case{{0, 0, 0}, {6, 0, 0}, NavPathStatus::Partial, 3.6f},      // off the surface, near the edge
           Case{{0, 0, 0}, {3, 0.5f, 0}, NavPathStatus::Complete, 3.0f},  // above the surface
           Case{{0, 0, 0}, {60, 0, 0}, NavPathStatus::None, 0},           // beyond reach
           Case{{0, 9, 0}, {1, 0, 0}, NavPathStatus::None, 0},            // start in the air
       }) {
    // The target's x tells the cases apart in a failure message.
    SCOPED_TRACE(c.to.x);
    const NavPath path = mesh->findPath(c.from, c.to);
    EXPECT_EQ(path.status, c.status);
    // With None there is no end point to compare, so endX is not looked at in those rows.
    if (c.status != NavPathStatus::None) {
      ASSERT_FALSE(path.corners.empty());
      EXPECT_NEAR(path.corners.back().x, c.endX, 0.25f);
    }
  }
}

TEST_F(NavMeshTest, FloorsAboveOneAnotherKeepTheirOwnPaths) {
  SceneObject& level = scene().create("Tower");
  block(level, "Lower", {0, -0.25f, 0}, {16, 0.5f, 16});
  // The upper floor is made as a root of its own and then hung under the level, so both storeys go
  // into one navmesh. Its underside is at y = 3.5, which leaves room to walk below it.
  SceneObject& upper = floorWithWall("Upper", 4);
  upper.setParent(&level);
  const NavMesh* mesh = navigation().surface(level);
  ASSERT_NE(mesh, nullptr);
  // Below, nothing is in the way; above, the wall is.
  const NavPath below = mesh->findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(below.status, NavPathStatus::Complete);
  EXPECT_EQ(below.corners.size(), 2u);
  // The same walk as below but for its height: y alone must choose the storey.
  const NavPath above = mesh->findPath({-5, 4, 0}, {5, 4, 0});
  ASSERT_EQ(above.status, NavPathStatus::Complete);
  EXPECT_GE(above.corners.size(), 3u);
  for (const Vec3& c : above.corners) EXPECT_NEAR(c.y, 4.0f, 0.3f);
}

TEST_F(NavMeshTest, SurfaceIsCachedPerLevelAndLeavesOutTriggersBodiesAndSwitchedOffParts) {
  SceneObject& level = floorWithWall("Arena", 0);
  // The next three blocks would each add to the surface if their kind were not left out: a
  // trigger, a block with a rigid body, and one switched off.
  SceneObject& zone = block(level, "Zone", {-4, 1, 4}, {2, 2, 2});
  zone.get<BoxCollider>()->setTrigger(true);
  block(level, "Crate", {4, 0.5f, 4}, {1, 1, 1}).add<RigidBody>();
  block(level, "Hidden", {4, 1, -4}, {2, 2, 2}).setActive(false);
  // Blocks are all boxes with equal index counts, so the ground's count serves as the unit: a
  // total of two units means that exactly two blocks were gathered.
  const std::size_t ground = scene().find("Ground")->get<BoxCollider>()->worldSurface().indices.size();
  EXPECT_EQ(gatherStaticSurface(level).indices.size(), 2 * ground);  // the ground and the wall

  const NavMesh* first = navigation().surface(level);
  EXPECT_EQ(navigation().surface(level), first);
  scene().remove(*scene().find("Wall"));
  frames(1);
  EXPECT_GE(first->findPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 3u);  // the cached mesh still has it
  // From here on the mesh is asked for again instead of going through the old pointer, since
  // invalidating ends the use of the cached one.
  navigation().invalidate(level);
  EXPECT_EQ(navigation().surface(level)->findPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);
}

// A level switched on again with what stood there before keeps its navmesh; one whose layout
// changed gets a new one, the same as a build on the spot would give.
TEST_F(NavMeshTest, APreparedLevelKeepsItsNavmeshUntilItsSurfaceChanges) {
  SceneObject& level = floorWithWall("Arena", 0);
  navigation().prepare(level);
  const NavMesh* first = navigation().surface(level);
  ASSERT_NE(first, nullptr);
  EXPECT_GE(first->findPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 3u);
  navigation().prepare(level);
  EXPECT_EQ(navigation().surface(level), first) << "the same surface is not built again";

  // Switching the wall off changes the gathered surface, so this prepare has to replace the mesh,
  // where the one before it could keep it.
  scene().find("Wall")->setActive(false);
  navigation().prepare(level);
  const NavPath straight = navigation().surface(level)->findPath({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(straight.corners.size(), 2u) << "the wall is gone from the new navmesh";
  // Invalidating makes the next surface call build on the spot. Its corners must equal those of
  // the prepared mesh exactly, so both ways of building agree.
  navigation().invalidate(level);
  EXPECT_EQ(navigation().surface(level)->findPath({-5, 0, 0}, {5, 0, 0}).corners, straight.corners);

  SceneObject& empty = scene().create("Empty");
  navigation().prepare(empty);
  EXPECT_EQ(navigation().surface(empty), nullptr);
  EXPECT_TRUE(logged("navmesh of \"Empty\": no static colliders")) << "a prepared build's failure is told too";
}

// Hexagonal prisms laid edge to edge, as a breaking floor is made, walk as one floor.
TEST_F(NavMeshTest, HullTilesMakeOneFloorAndARemovedRowCutsIt) {
  SceneObject& level = scene().create("Hexagons");
  // The twelve points of one tile: six corners at radius 1, 60 degrees apart, each with a bottom
  // point at y = -0.3 and a top point at y = 0.
  std::vector<Vec3> prism;
  for (int k = 0; k < 6; ++k) {
    const float a = glm::radians(60.0f * static_cast<float>(k));
    prism.insert(prism.end(), {{std::cos(a), -0.3f, std::sin(a)}, {std::cos(a), 0.0f, std::sin(a)}});
  }
  const float rowStep = std::sqrt(3.0f);
  for (int col = 0; col < 7; ++col)
    for (int row = 0; row < 5; ++row) {
      SceneObject& tile = scene().create("Col" + std::to_string(col), &level);
      // Columns stand 1.5 apart and rows sqrt(3) apart, with odd columns moved by half a row so
      // that the edges meet. Row 2 of an even column lies at z = 0, so the walk from x = -4.5 to
      // 4.5 begins and ends at the centres of tiles in Col0 and Col6.
      const float z = (static_cast<float>(row) - 2.0f + (col % 2 ? 0.5f : 0.0f)) * rowStep;
      tile.transform().setPosition({(static_cast<float>(col) - 3.0f) * 1.5f, 0, z});
      tile.add<MeshCollider>(prism);
    }
  const NavPath across = navigation().surface(level)->findPath({-4.5f, 0, 0}, {4.5f, 0, 0});
  ASSERT_EQ(across.status, NavPathStatus::Complete);
  EXPECT_EQ(across.corners.size(), 2u);
  for (const Vec3& c : across.corners) EXPECT_NEAR(c.y, 0.0f, 0.15f);

  // All five tiles of a column share its name, so the loop takes out the whole middle column at x
  // = 0. The tips of Col2 and Col4 are then 1 apart, and no way round is left.
  for (const auto& child : level.children())
    if (child->name() == "Col3") child->setActive(false);
  navigation().invalidate(level);
  EXPECT_EQ(navigation().surface(level)->findPath({-4.5f, 0, 0}, {4.5f, 0, 0}).status, NavPathStatus::Partial);
}

TEST_F(NavMeshTest, LevelWithNothingWalkableSaysSoOnce) {
  SceneObject& level = scene().create("Empty");
  EXPECT_EQ(navigation().surface(level), nullptr);
  EXPECT_EQ(navigation().surface(level), nullptr);
  EXPECT_TRUE(logged("navmesh of \"Empty\": no static colliders"));
  // Building from an empty mesh without Navigation gives the same reason as an error value, the
  // one that ends up in the log above.
  const auto built = NavMesh::build(TriangleMesh{});
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error(), "no static colliders");
}

}  // namespace
}  // namespace party::test
