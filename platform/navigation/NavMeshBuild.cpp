/*
 * Builds a navigation mesh from triangles in two stages. Recast first turns them into voxels, then
 * regions, contours and finally polygons with height detail; Detour then packs those polygons into
 * one block of data that the finished NavMesh searches. Settings arrive in world units and are
 * converted to cell counts for Recast, while Detour gets them unconverted. Each stage needs the
 * result of the one before, so the first failure ends the build with its reason.
 */
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace party {
namespace {

constexpr unsigned short kWalkFlag = 1;  // Recast leaves flags at 0, and the default filter then finds nothing
// Detour stores at most six vertices per polygon and refuses data built with more.
constexpr int kMaxVertsPerPoly = 6;
// Caps the nodes one path search may use; a search that runs out yields a partial path.
constexpr int kMaxQueryNodes = 2048;
constexpr const char* kVoxelsFailed = "voxelisation failed";
constexpr const char* kDetourFailed = "navmesh data refused";

// Recast objects must go back through their own free functions; the overloads let one deleter
// serve all five types.
struct FreeRecast {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, FreeRecast>;

rcConfig configFor(const NavMeshSettings& s, const std::vector<float>& verts) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  // Height and radius round up and climb rounds down, so the grid never grants an agent more than
  // its settings allow. The defaults give 18 cells of height, 4 of climb and 2 of radius; a radius
  // of 0.5 would give 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells, so their real size follows cellSize: at 0.2, 16 cells cover 0.64
  // square units and 400 cover 16. Isolated regions below the first are dropped; regions below the
  // second are merged into neighbours where possible.
  cfg.minRegionArea = 16;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  // The grid size is worked out from these bounds, so they must be filled in first.
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Owns the arrays that the Detour parameters point into, so it must outlive the call that packs
// them.
struct Voxels {
  RecastPtr<rcPolyMesh> poly;
  RecastPtr<rcPolyMeshDetail> detail;
};

// Triangles to polygons: rasterise, keep what an agent can stand on, trace it, simplify it.
Status voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts, const std::vector<int>& tris,
                Voxels& out) {
  const int nv = static_cast<int>(verts.size() / 3);
  const int nt = static_cast<int>(tris.size() / 3);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Failure{kVoxelsFailed};
  // Marking changes only triangles within the slope limit, so the rest must start out as
  // unwalkable.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return Failure{kVoxelsFailed};
  // This filter makes low obstacles such as kerbs walkable again and would undo the ledge filter's
  // work, so it runs before it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  // The order matters: eroding by the agent's radius keeps its centre away from walls and edges,
  // and the regions are grown from the distance field. The 0 is the border size, as the mesh is a
  // single tile with no neighbours.
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Failure{kVoxelsFailed};
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Failure{kVoxelsFailed};
  // No contours is a valid result of the steps above, reported apart from a failed one so the
  // caller learns that the geometry is at fault.
  if (contours->nconts == 0) return Failure{"nothing walkable"};
  out.poly.reset(rcAllocPolyMesh());
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.poly || !out.detail || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.poly) ||
      !rcBuildPolyMeshDetail(&ctx, *out.poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *out.detail))
    return Failure{kVoxelsFailed};
  if (out.poly->npolys == 0) return Failure{"nothing walkable"};
  for (int i = 0; i < out.poly->npolys; ++i)
    if (out.poly->areas[i] == RC_WALKABLE_AREA) out.poly->flags[i] = kWalkFlag;
  return Done{};
}

}  // namespace

Result<std::unique_ptr<NavMesh>> NavMesh::build(const TriangleMesh& geometry, const NavMeshSettings& settings) {
  // Fewer than three indices cannot make one triangle.
  if (geometry.indices.size() < 3) return Failure{"no static colliders"};
  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  for (const Vec3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  // Recast's up test is cross(b - a, c - a).y > 0: the outward winding of our meshes.
  const std::vector<int>& tris = geometry.indices;

  rcContext ctx(false);  // no log, no timers: a build must not read the clock
  const rcConfig cfg = configFor(settings, verts);
  Voxels voxels;
  if (Status voxelised = voxelise(ctx, cfg, verts, tris, voxels); !voxelised) return Failure{voxelised.error()};

  const rcPolyMesh& pm = *voxels.poly;
  const rcPolyMeshDetail& dm = *voxels.detail;
  // Zeroed first, so the fields not set below mean no off-mesh links and a tile at the grid
  // origin.
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  // World units here, unlike the cell counts of the same names in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Failure{kDetourFailed};

  // The constructor is private, so std::make_unique cannot call it. From here on the NavMesh owns
  // what is stored in it, and an early return frees that through its destructor.
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->mesh_ = dtAllocNavMesh();
  if (!mesh->mesh_) {
    dtFree(data);
    return Failure{kDetourFailed};
  }
  // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; until then each failure path has
  // to free it by hand.
  if (dtStatusFailed(mesh->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Failure{kDetourFailed};
  }
  mesh->query_ = dtAllocNavMeshQuery();
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, kMaxQueryNodes))) return Failure{kDetourFailed};
  // Limits searches to polygons that voxelise() flagged as walkable.
  mesh->filter_->setIncludeFlags(kWalkFlag);
  return mesh;
}

}  // namespace party
