#pragma once
#include <memory>
#include <vector>

#include "platform/app/Service.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class App;
class NavAgent;

// The navigation service: a navmesh per level, built from the level's static colliders the
// first time it is needed and kept, and the agents, steered once a frame.
class Navigation final : public Service {
 public:
  explicit Navigation(App& app, NavMeshSettings settings = {});
  ~Navigation() override;

  // A level root whose static colliders agents may walk on while it is active.
  void addSurface(SceneObject& levelRoot);
  // The level's navmesh, built now if it was not; null when it has nothing walkable.
  const NavMesh* surface(SceneObject& levelRoot);
  // Forgets a level's navmesh, after its layout changed for good.
  void invalidate(SceneObject& levelRoot);
  // The navmesh of the first active level with a surface near the point, or null.
  const NavMesh* surfaceAt(const Vec3& point);

  void animate(float dt) override;

 private:
  friend class NavAgent;
  struct Level {
    Ref<SceneObject> root;
    bool built = false;
    std::unique_ptr<NavMesh> mesh;
  };
  Level& levelOf(SceneObject& root);
  const NavMesh* meshOf(Level& level);
  void add(NavAgent& agent);
  void remove(NavAgent& agent);

  App& app_;
  NavMeshSettings settings_;
  std::vector<Level> levels_;
  std::vector<Ref<NavAgent>> agents_;
};

}  // namespace party
