#include "content/levels/Levels.h"

#include <string>

#include "content/levels/LevelBuilders.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

struct LevelEntry {
  const char* name;
  // World placement of the root. The levels stand in a row far from each other and from the
  // podium, shop and gallery near z = 0; all keep y = 0, since the game fixes heights in world
  // space (drops at y 5.5, explosions at y 0.4, hexagon bands), and the wall run starts at
  // z = 234.
  Vec3 origin;
  void (*build)(Multiplayer&, SceneObject&);
};

constexpr LevelEntry kLevels[kLevelCount] = {
    {"Livello0Corona", {-400, 0, 300}, buildLevel0Crown},
    {"Livello1Labirinto", {-300, 0, 300}, buildLevel1Labyrinth},
    {"Livello2Colora", {-200, 0, 300}, buildLevel2Paint},
    {"Livello3Drop", {-100, 0, 300}, buildLevel3Drops},
    {"Livello4Bomba", {0, 0, 300}, buildLevel4Bomb},
    {"Livello5Mattonelle", {100, 0, 300}, buildLevel5Tiles},
    {"Livello6Esagoni", {200, 0, 300}, buildLevel6Hexagons},
    {"Livello7Palla", {300, 0, 300}, buildLevel7Ball},
    {"Livello8Muri", {400, 0, 234}, buildLevel8Walls},
};

}  // namespace

void buildLevels(Multiplayer& m) {
  Scene& s = m.scene();
  m.interface().Livelli.clear();
  for (const LevelEntry& level : kLevels) {
    SceneObject& root = s.create(level.name);
    root.transform().localPosition = level.origin;
    // Off before anything is built, so nothing in it wakes up until the match switches it on.
    root.setActive(false);
    level.build(m, root);
    m.interface().Livelli.emplace_back(&root);
  }
}

}  // namespace party::content
