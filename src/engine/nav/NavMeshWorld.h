#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

// The per-engine navigation state: the current navmesh with its query object, the scenes' mesh
// sources, and the agents. Agents move once per frame in the after-Update hook (OnTweens): after
// every Update and routine, before LateUpdate, so a destination set in Update is planned that
// same frame and scripts see the agent's new position in LateUpdate.
class NavMeshWorld final : public Subsystem {
 public:
  NavMeshWorld();
  ~NavMeshWorld() override;

  [[nodiscard]] static NavMeshWorld& Get();

  void OnTweens() override;
  void OnSceneUnloading(Scene& scene) override;
  void OnSceneLoaded(Scene& scene) override;

  // Makes `data` the current navmesh (null clears it); agents are placed on it again.
  void SetNavMesh(std::shared_ptr<const NavMeshData> data);
  [[nodiscard]] const std::shared_ptr<const NavMeshData>& navMesh() const { return data_; }
  // Bumped whenever the current mesh changes; agents re-place themselves when it moves on.
  [[nodiscard]] uint64_t generation() const { return generation_; }

  // Queries (see NavMesh).
  bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance);
  bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
  bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit);

  // Search box half-sizes: where an agent may stand when placed, and how far a destination may
  // lie from the mesh (tall, since the game asks for points at height 0 above lower ground).
  Vector3 placementExtents{2.0f, 4.0f, 2.0f};
  Vector3 destinationExtents{5.0f, 1000.0f, 5.0f};

  // Engine side (agents, NavMeshSurface).
  struct PreparedMesh {
    std::mutex mutex;
    bool ready = false;
    NavMeshData::BuildResult result;
  };
  void SetSceneSource(const std::string& name, NavMeshSource source, const NavMeshBuildSettings& settings,
                      std::shared_ptr<PreparedMesh> prepared);
  bool FindNearest(const Vector3& p, const Vector3& extents, uint32_t& ref, Vector3& nearest);
  bool PathFrom(uint32_t startRef, const Vector3& start, const Vector3& to, NavMeshPath& path);
  bool MoveAlongSurface(uint32_t& ref, const Vector3& from, const Vector3& to, Vector3& result);
  bool PolyHeight(uint32_t ref, const Vector3& p, float& height);
  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);

 private:
  struct SceneSource {
    NavMeshSource source;
    NavMeshBuildSettings settings;
    std::shared_ptr<PreparedMesh> prepared;
  };

  std::shared_ptr<const NavMeshData> data_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  bool meshFromScene_ = false;
  uint64_t generation_ = 1;
  std::vector<NavMeshAgent*> agents_;  // registered while enabled; each unregisters itself
  std::unordered_map<std::string, SceneSource> sources_;
};

}  // namespace engine
