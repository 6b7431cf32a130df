#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace party {
namespace {

constexpr int kMaxPathPolys = 512;
// The start is where an agent stands, so it is looked for close by; a destination may lie off
// the surface (fleeing past the edge, say) and is taken to the nearest point within reach.
const Vec3 kStartReach(1.0f, 2.0f, 1.0f);
const Vec3 kEndReach(20.0f, 4.0f, 20.0f);
// A destination snapped farther than this across is not reached: the path is partial.
constexpr float kEndSlack = 0.5f;

}  // namespace

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMesh::polygonCount() const {
  const dtNavMesh& m = *mesh_;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) n += tile->header->polyCount;
  return n;
}

dtPolyRef NavMesh::snap(const Vec3& p, const Vec3& reach, Vec3& onSurface) const {
  dtPolyRef ref = 0;
  const dtStatus s = query_->findNearestPoly(&p.x, &reach.x, filter_.get(), &ref, &onSurface.x);
  return dtStatusFailed(s) ? 0 : ref;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, const Vec3& reach) const {
  Vec3 out;
  if (!snap(p, reach, out)) return std::nullopt;
  return out;
}

NavPath NavMesh::findPath(const Vec3& from, const Vec3& to) const {
  Vec3 start, end;
  const dtPolyRef startRef = snap(from, kStartReach, start);
  const dtPolyRef endRef = startRef ? snap(to, kEndReach, end) : 0;
  if (!endRef) return {};
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus found =
      query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(found) || polyCount == 0) return {};
  // Short of the end (cut off, or a full buffer): aim at the nearest point of the last polygon.
  const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef ||
                       glm::length(glm::vec2(end.x - to.x, end.z - to.z)) > kEndSlack;
  if (partial && dtStatusFailed(query_->closestPointOnPoly(polys[polyCount - 1], &end.x, &end.x, nullptr))) return {};

  float corners[kMaxPathPolys * 3];
  int cornerCount = 0;
  const dtStatus straight = query_->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr, nullptr,
                                                     &cornerCount, kMaxPathPolys);
  if (dtStatusFailed(straight) || cornerCount == 0) return {};
  NavPath path;
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  for (const float* c = corners; c < corners + 3 * static_cast<std::ptrdiff_t>(cornerCount); c += 3)
    path.corners.emplace_back(c[0], c[1], c[2]);
  return path;
}

}  // namespace party
