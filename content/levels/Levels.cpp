#include "content/levels/Levels.h"

#include <string>

#include "content/levels/LevelBuilders.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

struct LevelEntry {
  const char* name;
  // World placement of the root. The levels stand apart from each other and from the podium;
  // the ones whose numbers the game fixes in world space (drops at y 5.5, tiles exploding at
  // y 0.4, hexagon bands by height, the wall run from z 234) keep y = 0 and, for the walls,
  // z = 234.
  Vec3 origin;
  void (*build)(Multiplayer&, SceneObject&);
};

constexpr LevelEntry kLevels[kLevelCount] = {
    {"Livello0Corona", {100, 0, 0}, buildLevel0Crown},
    {"Livello1Labirinto", {200, 0, 0}, buildLevel1Labyrinth},
    {"Livello2Colora", {300, 0, 0}, buildLevel2Paint},
    {"Livello3Drop", {400, 0, 0}, buildLevel3Drops},
    {"Livello4Bomba", {500, 0, 0}, buildLevel4Bomb},
    {"Livello5Mattonelle", {600, 0, 0}, buildLevel5Tiles},
    {"Livello6Esagoni", {700, 0, 0}, buildLevel6Hexagons},
    {"Livello7Palla", {800, 0, 0}, buildLevel7Ball},
    {"Livello8Muri", {900, 0, 234}, buildLevel8Walls},
};

}  // namespace

void buildLevels(Multiplayer& m) {
  Scene& s = m.scene();
  m.Livelli.clear();
  for (const LevelEntry& level : kLevels) {
    SceneObject& root = s.create(level.name);
    root.transform().localPosition = level.origin;
    // Off before anything is built, so nothing in it wakes up until the match switches it on.
    root.setActive(false);
    level.build(m, root);
    m.Livelli.emplace_back(&root);
  }
}

}  // namespace party::content
