/*
 * Holds the current navmesh, one Detour query over it and the list of agents, and answers
 * nearest-point, path, raycast and surface-move requests. Loading a registered scene fetches or
 * builds its mesh and passes it to SetNavMesh, which also places the agents again. A path request
 * maps its end to a polygon, searches a corridor of polygons and pulls that into corners. The
 * static API forwards to the same object, and searches change the shared query's working state, so
 * they must not run on two threads at once.
 */
#include "engine/nav/NavMeshWorld.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// References are kept as uint32_t outside this file's Detour calls, and a 64-bit dtPolyRef would
// be cut off.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "Detour must be built with 32-bit polygon references");

constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxFlood = 2048;

void FreeQuery(dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }

// Horizontal distance beyond which a mapped destination counts as not reached.
constexpr float kDestinationTolerance = 0.5f;

}  // namespace

NavMeshWorld::NavMeshWorld() : query_(nullptr, &FreeQuery), filter_(std::make_unique<dtQueryFilter>()) {}

// Agents can outlive the world, so their back pointers are cleared rather than left dangling.
NavMeshWorld::~NavMeshWorld() {
  for (NavMeshAgent* a : agents_) a->world_ = nullptr;
}

NavMeshWorld& NavMeshWorld::Get() { return Engine::Current().GetOrAddSubsystem<NavMeshWorld>(); }

void NavMeshWorld::SetNavMesh(std::shared_ptr<const NavMeshData> data) {
  // The query points into the mesh that data_ keeps alive, so it has to go before data_ is
  // replaced.
  query_.reset();
  data_ = std::move(data);
  // Cleared on each change and set again by OnSceneLoaded alone, so a mesh set directly survives
  // the unloading of a scene.
  meshFromScene_ = false;
  // Counts up even when the mesh is removed, because polygon references from an earlier mesh mean
  // nothing on the next one.
  ++generation_;
  if (data_) {
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(data_->mesh(), kMaxQueryNodes))) {
      Log::Error("NavMesh: the query could not be set up");
      // Dropping both leaves the world as if it had no mesh, so later queries return false instead
      // of using a half-made query.
      query_.reset();
      data_.reset();
    }
  }
  // Agents that were waiting for a mesh (enabled during a scene build) stand on it now.
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Place(*this);
}

void NavMeshWorld::SetSceneSource(const std::string& name, NavMeshSource source,
                                  const NavMeshBuildSettings& settings,
                                  std::shared_ptr<PreparedMesh> prepared) {
  sources_[name] = {std::move(source), settings, std::move(prepared)};
}

void NavMeshWorld::OnSceneUnloading(Scene& /*scene*/) {
  if (meshFromScene_) SetNavMesh(nullptr);
}

void NavMeshWorld::OnSceneLoaded(Scene& scene) {
  auto it = sources_.find(scene.name());
  // A scene without a registered source leaves the current mesh as it is.
  if (it == sources_.end()) return;
  SceneSource& src = it->second;
  NavMeshData::BuildResult result;
  bool prepared = false;
  // The worker fills this slot under the same lock. The result is moved out and ready is cleared,
  // so it serves one load; a later load without preparation goes to the cache.
  if (src.prepared) {
    std::lock_guard lock(src.prepared->mutex);
    if (src.prepared->ready) {
      result = std::move(src.prepared->result);
      src.prepared->ready = false;
      prepared = true;
    }
  }
  if (!prepared) {
    // Loaded without a background preparation: the cache may still have it from an earlier load.
    const int before = NavMeshCache::Global().buildCount();
    result = NavMeshCache::Global().GetOrBuild(scene.name(), src.source(), src.settings);
    // A cache hit does not raise buildCount, which is how a build is told from a hit.
    if (result.data && NavMeshCache::Global().buildCount() != before) {
      Log::Warn(
          "NavMesh: built the navmesh of '{}' on the main thread ({:.0f} ms); load it with LoadSceneAsync "
          "to build it in the background",
          scene.name(), result.data->buildMilliseconds());
    }
  }
  if (!result.data) {
    Log::Error("NavMesh: the navmesh of '{}' could not be built: {}", scene.name(), result.error);
    return;
  }
  SetNavMesh(result.data);
  // Has to follow SetNavMesh, which resets the flag.
  meshFromScene_ = true;
}

void NavMeshWorld::OnTweens() {
  const float dt = Time::deltaTime();
  // Snapshot: an agent's step never adds agents, but a scene script reacting later might.
  const size_t n = agents_.size();
  // Agents added during the loop wait for the next frame; the second bound keeps the index valid
  // when agents are removed during it.
  for (size_t i = 0; i < n && i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->IsMarkedForDestroy() || !a->isActiveAndEnabled()) continue;
    a->Step(*this, dt);
  }
}

void NavMeshWorld::Add(NavMeshAgent* agent) {
  if (agent->world_ == this) return;
  agent->world_ = this;
  agent->worldIndex_ = agents_.size();
  agents_.push_back(agent);
}

// Constant-time removal that does not keep the order: the last agent moves into the gap and learns
// its new index. Removing index 1 of 4 moves the agent at 3 to 1.
void NavMeshWorld::Remove(NavMeshAgent* agent) {
  if (agent->world_ != this) return;
  const size_t i = agent->worldIndex_;
  agents_[i] = agents_.back();
  agents_[i]->worldIndex_ = i;
  agents_.pop_back();
  agent->world_ = nullptr;
}

// ---- queries ----

bool NavMeshWorld::FindNearest(const Vector3& p, const Vector3& extents, uint32_t& ref, Vector3& nearest) {
  ref = 0;
  if (!query_) return false;
  const float c[3] = {p.x, p.y, p.z}, e[3] = {extents.x, extents.y, extents.z};
  float out[3];
  dtPolyRef r = 0;
  // Detour reports success with reference 0 when no polygon lies in the search box, so both have
  // to be checked.
  if (dtStatusFailed(query_->findNearestPoly(c, e, filter_.get(), &r, out)) || r == 0) return false;
  ref = r;
  nearest = Vector3(out[0], out[1], out[2]);
  return true;
}

// Leaves the path empty and invalid on failure, as it is cleared first and its status is set last.
// startRef must be the polygon of the current mesh that holds start.
bool NavMeshWorld::PathFrom(uint32_t startRef, const Vector3& start, const Vector3& to, NavMeshPath& path) {
  path.ClearCorners();
  if (!query_ || startRef == 0) return false;
  uint32_t endRef = 0;
  Vector3 end;
  if (!FindNearest(to, destinationExtents, endRef, end)) return false;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const float s[3] = {start.x, start.y, start.z};
  float e[3] = {end.x, end.y, end.z};
  const dtStatus st = query_->findPath(startRef, endRef, s, e, filter_.get(), polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  if (polys[npolys - 1] != endRef) {
    // The end cannot be reached: head for the reachable point nearest to it. A* stops at the
    // polygon whose entry looked closest, which on large polygons can be far off, so flood the
    // reachable polygons around the end and take the nearest point among them.
    float best[3];
    dtPolyRef bestRef = polys[npolys - 1];
    // Without a closest point on the last polygon, the start itself becomes the candidate to beat.
    if (dtStatusFailed(query_->closestPointOnPoly(bestRef, e, best, nullptr))) dtVcopy(best, s);
    float bestDist = dtVdistSqr(best, e);
    static thread_local dtPolyRef around[kMaxFlood];
    int naround = 0;
    // One metre more than the distance from start to end, so the circle round the end takes in the
    // start polygon, where the flood begins. Start and end 10 m apart give a radius of 11.
    const float radius = std::sqrt(dtVdistSqr(s, e)) + 1;
    if (dtStatusSucceed(query_->findPolysAroundCircle(startRef, e, radius, filter_.get(), around, nullptr,
                                                      nullptr, &naround, kMaxFlood))) {
      for (int i = 0; i < naround; ++i) {
        float p[3];
        if (dtStatusFailed(query_->closestPointOnPoly(around[i], e, p, nullptr))) continue;
        const float d = dtVdistSqr(p, e);
        // Squared distances are enough to compare. The strict test keeps the polygon already found
        // on a tie, which avoids a second search.
        if (d < bestDist) bestDist = d, bestRef = around[i], dtVcopy(best, p);
      }
    }
    // The corridor in polys still leads to the old polygon, so it is planned again when the flood
    // found a nearer one.
    if (bestRef != polys[npolys - 1]) {
      const dtStatus again =
          query_->findPath(startRef, bestRef, s, best, filter_.get(), polys, &npolys, kMaxPathPolys);
      if (dtStatusFailed(again) || npolys == 0) return false;
    }
    // The corner search needs an end point that lies in the last polygon of the corridor.
    dtVcopy(e, best);
  }
  float corners[kMaxPathPolys * 3];
  int ncorners = 0;
  if (dtStatusFailed(query_->findStraightPath(s, e, polys, npolys, corners, nullptr, nullptr, &ncorners,
                                              kMaxPathPolys)) ||
      ncorners == 0) {
    return false;
  }
  path.corners.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i)
    path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  const Vector3 last = path.corners.back();
  const float dx = last.x - to.x, dz = last.z - to.z;
  // Measured from the requested point, not the mapped one, and without height. A target 0.6 m
  // beyond the mesh edge is partial, one 0.4 m beyond can still be complete.
  if (std::sqrt(dx * dx + dz * dz) > kDestinationTolerance) partial = true;
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMeshWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
  path.ClearCorners();
  uint32_t startRef = 0;
  Vector3 start;
  // The start is searched within placementExtents, while PathFrom uses destinationExtents for the
  // target.
  if (!FindNearest(from, placementExtents, startRef, start)) return false;
  return PathFrom(startRef, start, to, path);
}

bool NavMeshWorld::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
  hit = {};
  // Rejects NaN as well as negative distances. The cap below keeps an infinite distance out of
  // Detour's box arithmetic.
  if (!(maxDistance >= 0)) return false;
  const float r = std::min(maxDistance, 1e6f);
  uint32_t ref = 0;
  Vector3 nearest;
  if (!FindNearest(position, Vector3(r, r, r), ref, nearest)) return false;
  const float d = Vector3::Distance(position, nearest);
  // The search box reaches further at its corners than the radius: with maxDistance 1, a point
  // offset by (1, 1, 0) is about 1.41 away and is refused.
  if (d > maxDistance) return false;
  hit.position = nearest;
  hit.normal = Vector3::up();
  hit.distance = d;
  hit.hit = true;
  return true;
}

// Returns true when the way is blocked. A start off the mesh counts as blocked on the spot, with
// distance 0.
bool NavMeshWorld::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) {
  hit = {};
  uint32_t startRef = 0;
  Vector3 start;
  if (!FindNearest(from, placementExtents, startRef, start)) {
    hit.position = from;
    hit.hit = true;
    return true;
  }
  const float s[3] = {start.x, start.y, start.z}, e[3] = {to.x, to.y, to.z};
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(
          query_->raycast(startRef, s, e, filter_.get(), &t, normal, polys, &npolys, kMaxPathPolys))) {
    return false;
  }
  if (t > 1) {  // FLT_MAX: reached the end
    hit.position = to;
    hit.distance = Vector3::Distance(start, to);
    return false;
  }
  hit.position = Vector3::Lerp(start, to, t);
  if (npolys > 0) {
    float h = 0;
    // Detour's raycast works in the horizontal plane, so the interpolated height can miss the
    // surface; the last polygon crossed supplies the real one. The call reads three floats from
    // the address of x, so x, y and z must lie next to each other in Vector3.
    if (dtStatusSucceed(query_->getPolyHeight(polys[npolys - 1], &hit.position.x, &h))) hit.position.y = h;
  }
  hit.normal = Vector3(normal[0], normal[1], normal[2]);
  hit.distance = Vector3::Distance(start, hit.position);
  hit.hit = true;
  return true;
}

// Slides along walls instead of crossing them, so result can fall short of to. On failure ref and
// result keep their values.
bool NavMeshWorld::MoveAlongSurface(uint32_t& ref, const Vector3& from, const Vector3& to, Vector3& result) {
  if (!query_ || ref == 0) return false;
  const float s[3] = {from.x, from.y, from.z}, e[3] = {to.x, to.y, to.z};
  float out[3];
  dtPolyRef visited[16];
  int nvisited = 0;
  if (dtStatusFailed(query_->moveAlongSurface(ref, s, e, filter_.get(), out, visited, &nvisited, 16)) ||
      nvisited == 0) {
    return false;
  }
  // The move may end in another polygon, and the next call has to start from that one.
  ref = visited[nvisited - 1];
  result = Vector3(out[0], out[1], out[2]);
  return true;
}

// Fails when p lies outside the polygon seen from above, so ref has to match the position.
bool NavMeshWorld::PolyHeight(uint32_t ref, const Vector3& p, float& height) {
  if (!query_ || ref == 0) return false;
  const float pos[3] = {p.x, p.y, p.z};
  return dtStatusSucceed(query_->getPolyHeight(ref, pos, &height));
}

// ---- static API ----

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance) {
  return NavMeshWorld::Get().SamplePosition(sourcePosition, hit, maxDistance);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
  return NavMeshWorld::Get().CalculatePath(source, target, path);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
  return NavMeshWorld::Get().Raycast(source, target, hit);
}

// ---- surfaces ----

void NavMeshSurface::RegisterScene(const std::string& name, SceneBuilder builder, NavMeshSource source,
                                   const NavMeshBuildSettings& settings) {
  // Shared by the world and the preparation callback, which may run long after this function has
  // returned; the callback therefore also captures its other arguments by value.
  auto prepared = std::make_shared<NavMeshWorld::PreparedMesh>();
  NavMeshWorld::Get().SetSceneSource(name, source, settings, prepared);
  SceneManager::RegisterScene(name, std::move(builder), [name, source, settings, prepared] {
    // Worker thread: plain data in, an immutable mesh out.
    auto result = NavMeshCache::Global().GetOrBuild(name, source(), settings);
    // Locked for the hand-over alone, after the build is done, so OnSceneLoaded never waits here
    // for a whole build.
    std::lock_guard lock(prepared->mutex);
    prepared->result = std::move(result);
    prepared->ready = true;
  });
}

}  // namespace engine
