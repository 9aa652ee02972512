/*
 * Turns a triangle soup into a single-tile Detour navmesh through the Recast stages: voxelise,
 * filter, compact, erode, carve obstacles, split into regions, trace contours, then build polygon
 * and detail meshes. Each stage reads what the one before left, so the order is fixed, and a
 * failing stage returns at once with an error text and no data. The intermediate objects sit in
 * unique_ptrs, so those early returns free them. The finished mesh belongs to the NavMeshData,
 * whose destructor releases it.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>
#include <chrono>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Recast allocates these objects with its own allocator, so each must go back through its matching
// free function rather than delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour's query filter skips a polygon whose flags share no bit with its include mask, so a
// polygon with flags 0 can never be walked on.
constexpr unsigned short kWalkFlag = 1;

}  // namespace

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

NavMeshData::BuildResult NavMeshData::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
  const auto started = std::chrono::steady_clock::now();
  BuildResult result;
  const int nverts = input.vertexCount();
  const int ntris = input.triangleCount();
  if (nverts == 0 || ntris == 0) {
    result.error = "navmesh build: no geometry";
    return result;
  }
  // The negated comparisons also reject NaN, which a plain <= 0 test would let through.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
    result.error = "navmesh build: cell sizes and agent height must be positive";
    return result;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Metres become voxels here. Height and radius round up and climb rounds down, so the voxel
  // agent is not smaller or a better climber than asked: radius 0.5 over cell size 0.4 is 1.25,
  // which becomes 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // The setting is the side of a square, Recast wants its area: 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea * s.minRegionArea);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea * s.mergeRegionArea);
  cfg.maxVertsPerPoly = 6;
  // A distance under 0.9 of a cell becomes 0, which turns detail sampling off; with 0.4 m cells
  // the limit is 0.36 m.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  rcCalcBounds(input.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  // Head room above the highest floor, so spans on it are walkable; a cell of margin around, so
  // flat or one-sided input still makes a grid Recast can rasterise into.
  cfg.bmax[1] += s.agentHeight;
  cfg.bmin[0] -= cfg.cs, cfg.bmin[2] -= cfg.cs;
  cfg.bmax[0] += cfg.cs, cfg.bmax[2] += cfg.cs;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widened to 64 bits before multiplying, so a huge grid cannot overflow int and slip under the
  // limit. The limit equals 4000 x 4000 cells, or 1600 m a side at 0.4 m cells.
  if (static_cast<int64_t>(cfg.width) * cfg.height > 16'000'000) {
    result.error = fmt::format("navmesh build: {} x {} cells is too large for one tile; raise the cell size",
                               cfg.width, cfg.height);
    return result;
  }

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    result.error = "navmesh build: out of memory for the heightfield";
    return result;
  }
  // Triangles start as unwalkable and the marking raises those that are flat enough. Winding
  // matters: a triangle wound the other way has a normal pointing down and stays unwalkable. Steep
  // ones are still rasterised, so they act as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), nverts, input.triangles.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, input.vertices.data(), nverts, input.triangles.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb)) {
    result.error = "navmesh build: rasterisation failed";
    return result;
  }
  // This filter makes low steps walkable again where the agent can climb them; the next two then
  // remove ledges and places without head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    result.error = "navmesh build: compact heightfield failed";
    return result;
  }
  // The compact heightfield holds all that later stages need, so the voxel grid is freed now to
  // lower peak memory.
  solid.reset();
  // Pulls the walkable area back from its borders by the agent radius, so queries can treat the
  // agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    result.error = "navmesh build: erosion failed";
    return result;
  }
  // Obstacles are carved after erosion, so they are grown by the agent radius here.
  for (const auto& o : input.obstacles) {
    const Quaternion q = Quaternion::Euler(0, o.yaw, 0);
    // Half extents, with fabs so that a negative size still gives a proper box. A box 2 m wide and
    // a radius of 0.5 give hx = 1.5.
    const float hx = std::fabs(o.size.x) * 0.5f + s.agentRadius,
                hz = std::fabs(o.size.z) * 0.5f + s.agentRadius;
    float poly[12];
    // The corners go round the box in order, since the area marking needs a convex outline and not
    // crossing edges.
    const Vector3 corners[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    for (int i = 0; i < 4; ++i) {
      const Vector3 p = o.center + q * corners[i];
      poly[i * 3] = p.x, poly[i * 3 + 1] = p.y, poly[i * 3 + 2] = p.z;
    }
    // Lowered by the climb height, so that floor slightly below the bottom of the box is carved
    // too. Floor above hmax stays walkable, such as a bridge over the obstacle.
    const float hmin = o.center.y - std::fabs(o.size.y) * 0.5f - s.agentMaxClimb;
    const float hmax = o.center.y + std::fabs(o.size.y) * 0.5f;
    rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax, RC_NULL_AREA, *chf);
  }
  // The region split grows from the distance field, so that field has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    result.error = "navmesh build: region partition failed";
    return result;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    result.error = "navmesh build: contours failed";
    return result;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    result.error = "navmesh build: polygon mesh failed (too many vertices for one tile?)";
    return result;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    result.error = "navmesh build: detail mesh failed";
    return result;
  }
  // Recast counts an empty result as success, so it has to be turned into an error here.
  if (pmesh->npolys == 0) {
    result.error = "navmesh build: nothing is walkable";
    return result;
  }
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
    result.error = "navmesh build: Detour data failed";
    return result;
  }
  dtNavMesh* nav = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands navData to the mesh, which frees it together with the tile.
  if (!nav || dtStatusFailed(nav->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    dtFreeNavMesh(nav);
    result.error = "navmesh build: Detour init failed";
    return result;
  }

  // The constructor is private, so std::make_shared could not call it.
  auto data = std::shared_ptr<NavMeshData>(new NavMeshData());
  data->mesh_ = nav;
  data->settings_ = s;
  Bounds b;
  b.SetMinMax(Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
              Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
  data->bounds_ = b;
  data->polygons_ = pmesh->npolys;
  // Covers the input alone, without the settings, so it differs from the key used by the cache.
  data->inputHash_ = input.Hash();
  data->buildMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  result.data = std::move(data);
  return result;
}

size_t NavMeshData::dataBytes() const {
  if (!mesh_) return 0;
  size_t bytes = 0;
  // The const pointer selects Detour's public getTile; the non-const overload is private. Unused
  // tile slots have no header and are skipped.
  const dtNavMesh* mesh = mesh_;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) bytes += static_cast<size_t>(tile->dataSize);
  }
  return bytes;
}

}  // namespace engine
