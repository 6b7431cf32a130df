#include <string>

#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "content/levels/Maze.h"
#include "content/objects/LevelFraming.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Check.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kCell = 2.5f;
// Low enough for the follow camera to see over, high enough that nobody steps across.
constexpr float kWallHeight = 1.6f;
// Bots draw waypoints 5k..5k+4 in variant k.
constexpr int kWaypointsPerVariant = 5;
constexpr float kFollowPitch = 80.0f;

// Four layouts, start at the near side (last rows), finish at the far side.
const std::vector<std::string_view> kMazes[] = {
    {"#############", "#####FFF#####", "#.....#.....#", "#.###.#.###.#", "#.#.......#.#", "#.#.#####.#.#",
     "#...#...#...#", "###.#.#.#.###", "#.....#.....#", "#.#########.#", "#...........#", "#####.#.#####",
     "#SSSSSSSSSSS#", "#SSSSSSSSSSS#", "#############"},
    {"#############", "#FFF#.......#", "#...#.#####.#", "#.###.#...#.#", "#.....#.#.#.#", "#######.#.#.#",
     "#.......#...#", "#.#########.#", "#.#.......#.#", "#.#.##.##.#.#", "#...#...#...#", "#####.#.#####",
     "#SSSSSSSSSSS#", "#SSSSSSSSSSS#", "#############"},
    {"#############", "#.......#FFF#", "#.#####.#...#", "#.#...#.###.#", "#.#.#.#.....#", "#.#.#.#######",
     "#...#.......#", "#####.#####.#", "#.....#.....#", "#.#####.#####", "#.......#...#", "#####.#.#.#.#",
     "#SSSSSSSSSSS#", "#SSSSSSSSSSS#", "#############"},
    {"#############", "#.....FFF...#", "#.#########.#", "#.#.......#.#", "#.#.#####.#.#", "#.......#...#",
     "#####.#.#####", "#.....#.....#", "#.#########.#", "#.....#.....#", "#####.#.#####", "#...#...#...#",
     "#.#####.###.#", "#SSSSSSSSSSS#", "#SSSSSSSSSSS#", "#############"},
};

// Hedge greens, one shade per variant, over a gravel floor.
constexpr Color kHedges[] = {
    {0.2f, 0.55f, 0.25f, 1}, {0.15f, 0.45f, 0.4f, 1}, {0.35f, 0.55f, 0.15f, 1}, {0.1f, 0.4f, 0.2f, 1}};

// Rows are flipped, since the text runs from the far side down while z grows away from the start:
// of 15 rows, row 14 lies at z 1.25 and row 0 at 36.25.
Vec3 centreOf(const Maze& maze, Maze::Cell c) {
  return {(static_cast<float>(c.col) + 0.5f) * kCell, 0, (static_cast<float>(maze.rows() - 1 - c.row) + 0.5f) * kCell};
}

// Each row's runs of wall cells become one block.
void walls(SceneObject& variant, const Maze& maze, const MaterialPtr& look) {
  for (int r = 0; r < maze.rows(); ++r) {
    for (int c = 0; c < maze.cols();) {
      if (maze.at({r, c}) != '#') {
        ++c;
        continue;
      }
      const int first = c;
      while (c < maze.cols() && maze.at({r, c}) == '#') ++c;
      // c now stands one past the run, so c - 1 is its last wall cell. In "#####FFF#####" the
      // first run covers columns 0 to 4: centres 1.25 and 11.25 give a block 12.5 wide centred on
      // 6.25.
      const Vec3 a = centreOf(maze, {r, first}), b = centreOf(maze, {r, c - 1});
      solidBox(variant, "Siepe", {(a.x + b.x) / 2, kWallHeight / 2, a.z},
               {static_cast<float>(c - first) * kCell, kWallHeight, kCell}, look);
    }
  }
}

// Needs at least one F cell, and all of them side by side in one row, listed from left to right,
// because only the first and last are looked at.
void finish(SceneObject& variant, const Maze& maze, const MaterialPtr& look) {
  const std::vector<Maze::Cell> cells = maze.cellsOf('F');
  const Vec3 a = centreOf(maze, cells.front()), b = centreOf(maze, cells.back());
  const Vec3 centre = (a + b) / 2.0f;
  // The centres lie half a cell inside each end, hence the extra cell: three F cells give 5 + 2.5
  // = 7.5.
  const float width = b.x - a.x + kCell;
  triggerBox(variant, "Arrivo", "Arrivo", centre + Vec3(0, 1, 0), {width, 2, kCell});
  decoration(variant, "Traguardo", centre + Vec3(0, 0.01f, 0), {width, 0.02f, kCell}, PrimitiveMesh::Box, look);
}

// Five waypoints spread along the way to the finish, the last one on it.
void waypointsTowardsFinish(SceneObject& variant, const Maze& maze, int first) {
  const std::vector<Maze::Cell> path = maze.solution();
  check(!path.empty(), "every labyrinth must lead to its finish");
  std::vector<Vec3> at;
  // Multiplying before dividing spreads the remainder and lands the last index on the path's end:
  // 23 cells give 3, 8, 12, 17 and 22. The path needs at least five cells, or the first index
  // would fall below zero.
  for (int i = 1; i <= kWaypointsPerVariant; ++i)
    at.push_back(centreOf(maze, path[path.size() * static_cast<std::size_t>(i) / kWaypointsPerVariant - 1]));
  waypoints(variant, at, first);
}

void buildVariant(Multiplayer& m, SceneObject& root, int k, const LevelLook& look) {
  const Maze maze(kMazes[k]);
  SceneObject& variant = root.scene().create("Labirinto" + std::to_string(k + 1), &root);
  variant.setActive(false);
  const float width = static_cast<float>(maze.cols()) * kCell, depth = static_cast<float>(maze.rows()) * kCell;
  floorSlab(variant, {0, 0, 0}, {width, 0, depth}, 0, look.floor);
  walls(variant, maze, makeMaterial("Siepe" + std::to_string(k + 1), kHedges[k]));
  finish(variant, maze, look.accent);
  const float startZ = centreOf(maze, maze.cellsOf('S').back()).z;
  spawnPoints(
      variant,
      {Vec3{2.5f * kCell, 0, startZ}, {4.5f * kCell, 0, startZ}, {8.5f * kCell, 0, startZ}, {10.5f * kCell, 0, startZ}},
      {width / 2, 0, depth});
  waypointsTowardsFinish(variant, maze, k * kWaypointsPerVariant);
  m.levelParts().Livello1.Camera.emplace_back(&spectatorCamera(variant, {width / 2, 34, depth / 2 - 14}, 68, 0));
  // A variant is switched on with the round's first frame, too late to build its navmesh then.
  navigationSurfaceAhead(variant);
  m.levelParts().Livello1.TipiLabirinti.emplace_back(&variant);
}

}  // namespace

void buildLevel1Labyrinth(Multiplayer& m, SceneObject& root) {
  const LevelLook look = levelLook("Labirinto", {0.78f, 0.7f, 0.55f, 1}, {0.2f, 0.55f, 0.25f, 1}, {1, 0.85f, 0.1f, 1});
  // Followed from nearly overhead: at the usual angle the hedges hide an avatar running along them.
  root.add<FollowPitch>().degrees = kFollowPitch;
  m.levelParts().Livello1.TipiLabirinti.clear();
  m.levelParts().Livello1.Camera.clear();
  for (int k = 0; k < static_cast<int>(std::size(kMazes)); ++k) buildVariant(m, root, k, look);
  fallVolume(root, {16, -10, 20}, {80, 2, 80});
}

}  // namespace party::content
