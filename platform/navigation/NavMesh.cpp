#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace party {
namespace {

constexpr int kMaxPathPolys = 512;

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

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, const Vec3& reach) const {
  dtPolyRef ref = 0;
  Vec3 out;
  const dtStatus s = query_->findNearestPoly(&p.x, &reach.x, filter_.get(), &ref, &out.x);
  if (dtStatusFailed(s) || ref == 0) return std::nullopt;
  return out;
}

NavPath NavMesh::findPath(const Vec3& from, const Vec3& to) const {
  const Vec3 reach(1.0f, 2.0f, 1.0f);
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  if (dtStatusFailed(query_->findNearestPoly(&from.x, &reach.x, filter_.get(), &startRef, &start.x)) || !startRef ||
      dtStatusFailed(query_->findNearestPoly(&to.x, &reach.x, filter_.get(), &endRef, &end.x)) || !endRef)
    return {};
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus found =
      query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(found) || polyCount == 0) return {};
  // Short of the end (cut off, or a full buffer): aim at the nearest point of the last polygon.
  const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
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
