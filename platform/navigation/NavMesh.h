#pragma once
#include <memory>
#include <optional>

#include "platform/base/Result.h"
#include "platform/navigation/NavPath.h"
#include "platform/physics/Collider.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace party {

// What the surface is built for: the agent's size and step, and the voxel grain.
struct NavMeshSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxClimb = 0.4f;
  float maxSlopeDegrees = 45.0f;
};

// A walkable surface made from triangles, with any number of floors above one another.
class NavMesh {
 public:
  // Fails with why: no static colliders, nothing walkable, or Recast or Detour refused the data.
  static Result<std::unique_ptr<NavMesh>> build(const TriangleMesh& geometry, const NavMeshSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The shortest path over the surface, from the surface under the start to the surface point
  // nearest the destination.
  NavPath findPath(const Vec3& from, const Vec3& to) const;
  // The surface point nearest to p, looking at most this far on each axis.
  std::optional<Vec3> nearestPoint(const Vec3& p, const Vec3& reach) const;
  int polygonCount() const;

 private:
  NavMesh();
  // The polygon nearest p within reach on each axis (0 for none), and the point on it.
  unsigned int snap(const Vec3& p, const Vec3& reach, Vec3& onSurface) const;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace party
