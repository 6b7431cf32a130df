#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Service.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class App;
class NavAgent;

// The navigation service: a navmesh per level, built from the level's static colliders, and the
// agents, steered once a frame. A level switched on is prepared: its navmesh is built on a worker
// while the level starts (or kept, when the level's surface is what it was built from), so the
// frame that first needs it waits for the rest of a build at most.
class Navigation final : public Service {
 public:
  explicit Navigation(App& app, NavMeshSettings settings = {});
  ~Navigation() override;

  // A level root whose static colliders agents may walk on while it is active.
  void addSurface(SceneObject& levelRoot);
  // The level's navmesh, built now if it was not; null when it has nothing walkable.
  const NavMesh* surface(SceneObject& levelRoot);
  // Gathers the level's surface now and builds its navmesh on a worker, unless the navmesh there
  // (or on its way) is of this same surface.
  void prepare(SceneObject& levelRoot);
  // Forgets a level's navmesh, after its layout changed for good: it is built again when needed.
  void invalidate(SceneObject& levelRoot);
  // The navmesh of the first active level with a surface near the point, or null.
  const NavMesh* surfaceAt(const Vec3& point);

  void animate(float dt) override;

 private:
  friend class NavAgent;
  // What a build gives: a navmesh, or why there is none.
  struct Built {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
  };
  struct Level {
    Ref<SceneObject> root;
    bool built = false;
    std::unique_ptr<NavMesh> mesh;
    TriangleMesh from;            // the surface a prepared navmesh is of
    std::future<Built> building;  // a prepared navmesh on its way
  };
  Level& levelOf(SceneObject& root);
  const NavMesh* meshOf(Level& level);
  static Built build(const TriangleMesh& surface, const NavMeshSettings& settings);
  void keep(Level& level, Built built);
  void forget(Level& level);
  void add(NavAgent& agent);
  void remove(NavAgent& agent);

  App& app_;
  NavMeshSettings settings_;
  std::vector<Level> levels_;
  std::vector<Ref<NavAgent>> agents_;
};

}  // namespace party
