/*
 * Keeps one navmesh per level root and steers the agents over them. A mesh is made either ahead of
 * time on a worker, by prepare(), or on the spot by the first query that finds none; both end in
 * keep(), which stores it until forget() clears it. Agents ask for meshes while animate() updates
 * them, so waiting for a build can happen inside that call.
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

Navigation::Built Navigation::build(const TriangleMesh& surface, const NavMeshSettings& settings) {
  Result<std::unique_ptr<NavMesh>> built = NavMesh::build(surface, settings);
  if (!built) return {nullptr, built.error()};
  return {std::move(built).value(), {}};
}

Navigation::Navigation(App& app, NavMeshSettings settings) : app_(app), settings_(settings) {}

Navigation::~Navigation() {
  for (Level& l : levels_) forget(l);
}

// The reference points into levels_, so a later call, which may erase or append, can leave it
// dangling.
Navigation::Level& Navigation::levelOf(SceneObject& root) {
  for (Level& l : levels_)
    if (!l.root) forget(l);
  std::erase_if(levels_, [](const Level& l) { return !l.root; });
  for (Level& l : levels_)
    if (l.root == &root) return l;
  levels_.push_back({Ref<SceneObject>(&root), false, nullptr, {}, {}});
  return levels_.back();
}

void Navigation::addSurface(SceneObject& levelRoot) {
  levelOf(levelRoot);
}

const NavMesh* Navigation::meshOf(Level& level) {
  // get() waits for the worker and empties the future, so from then on built alone says the level
  // is done.
  if (level.building.valid())
    keep(level, level.building.get());
  else if (!level.built)
    keep(level, build(gatherStaticSurface(*level.root), settings_));
  return level.mesh.get();
}

void Navigation::keep(Level& level, Built built) {
  // Set for a failed build too, so that it is logged once instead of being tried again on each
  // query.
  level.built = true;
  level.mesh = std::move(built.mesh);
  if (!level.mesh) app_.log().write("navmesh of \"" + level.root->name() + "\": " + built.error);
}

// A build on its way is waited for: it reads only its own copy of the surface, but must not
// outlive the service.
void Navigation::forget(Level& level) {
  if (level.building.valid()) level.building.wait();
  level.building = {};
  level.built = false;
  level.mesh.reset();
  level.from = {};
}

void Navigation::prepare(SceneObject& levelRoot) {
  Level& level = levelOf(levelRoot);
  TriangleMesh surface = gatherStaticSurface(levelRoot);
  // A mesh built on the spot leaves from empty, so there is nothing to compare and it is built
  // again.
  const bool have = level.building.valid() || (level.built && !level.from.indices.empty());
  if (have && surface.vertices == level.from.vertices && surface.indices == level.from.indices) return;
  forget(level);
  level.from = std::move(surface);
  // Without the async policy the work could be put off until get() and stall the frame.
  level.building = std::async(std::launch::async, [surface = level.from, settings = settings_] {
    return build(surface, settings);
  });
}

const NavMesh* Navigation::surface(SceneObject& levelRoot) {
  return meshOf(levelOf(levelRoot));
}

void Navigation::invalidate(SceneObject& levelRoot) {
  forget(levelOf(levelRoot));
}

const NavMesh* Navigation::surfaceAt(const Vec3& point) {
  for (Level& level : levels_) {
    // Tested before meshOf(), so that a hidden level is neither built nor waited for.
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
  // An agent added during the loop waits for the next call.
  for (const auto& ref : agents)
    if (NavAgent* agent = ref.get(); agent && agent->isLive()) agent->update(dt, *this);
}

}  // namespace party
