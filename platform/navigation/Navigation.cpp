/*
 * Keeps one lazily built navmesh per level root and moves the registered agents each frame. A
 * lookup finds or creates the level's entry, and the mesh is built at the first request, whether
 * for a given root or through a point query. Invalidating a level clears the result, so the next
 * request gathers and builds again.
 */
#include "platform/navigation/Navigation.h"

#include <algorithm>

#include "platform/app/App.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavSurface.h"

namespace party {
namespace {

// How far from an agent a level's surface may be and still count as under it.
const Vec3 kSurfaceReach(1.0f, 2.0f, 1.0f);

}  // namespace

Navigation::Navigation(App& app, NavMeshSettings settings) : app_(app), settings_(settings) {}

Navigation::~Navigation() = default;

Navigation::Level& Navigation::levelOf(SceneObject& root) {
  // The returned reference lasts until the next levelOf call, which may erase entries or grow the
  // vector.
  std::erase_if(levels_, [](const Level& l) { return !l.root; });
  for (Level& l : levels_)
    if (l.root == &root) return l;
  levels_.push_back({Ref<SceneObject>(&root), false, nullptr});
  return levels_.back();
}

void Navigation::addSurface(SceneObject& levelRoot) {
  levelOf(levelRoot);
}

const NavMesh* Navigation::meshOf(Level& level) {
  if (!level.built) {
    // Set before the outcome is known, so a level that fails to build is logged once and yields
    // null until invalidate, rather than being rebuilt on every query.
    level.built = true;
    Result<std::unique_ptr<NavMesh>> built = NavMesh::build(gatherStaticSurface(*level.root), settings_);
    if (built)
      level.mesh = std::move(built).value();
    else
      app_.log().write("navmesh of \"" + level.root->name() + "\": " + built.error());
  }
  return level.mesh.get();
}

const NavMesh* Navigation::surface(SceneObject& levelRoot) {
  return meshOf(levelOf(levelRoot));
}

void Navigation::invalidate(SceneObject& levelRoot) {
  Level& level = levelOf(levelRoot);
  level.built = false;
  level.mesh.reset();
}

const NavMesh* Navigation::surfaceAt(const Vec3& point) {
  for (Level& level : levels_) {
    if (!level.root || !level.root->activeInHierarchy()) continue;
    if (const NavMesh* mesh = meshOf(level); mesh && mesh->nearestPoint(point, kSurfaceReach)) return mesh;
  }
  return nullptr;
}

void Navigation::add(NavAgent& agent) {
  agents_.emplace_back(&agent);
}

void Navigation::remove(NavAgent& agent) {
  std::erase(agents_, Ref<NavAgent>(&agent));
}

void Navigation::animate(float dt) {
  const auto agents = agents_;  // agents may be removed while others move
  for (const auto& ref : agents)
    if (NavAgent* agent = ref.get(); agent && agent->isLive()) agent->update(dt, *this);
}

}  // namespace party
