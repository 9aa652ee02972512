#pragma once
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

// A built navmesh (one Detour tile). Immutable once built, so any number of threads may query it,
// each through its own dtNavMeshQuery.
class NavMeshData final {
 public:
  struct BuildResult {
    std::shared_ptr<const NavMeshData> data;  // null on failure
    std::string error;
  };
  // Runs the whole Recast pipeline; safe on any thread.
  [[nodiscard]] static BuildResult Build(const NavMeshBuildInput& input,
                                         const NavMeshBuildSettings& settings);

  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  [[nodiscard]] const dtNavMesh* mesh() const { return mesh_; }
  [[nodiscard]] const NavMeshBuildSettings& settings() const { return settings_; }
  [[nodiscard]] Bounds bounds() const { return bounds_; }
  [[nodiscard]] int polygonCount() const { return polygons_; }
  // Bytes of the tiles Detour holds (memory reports).
  [[nodiscard]] size_t dataBytes() const;
  [[nodiscard]] double buildMilliseconds() const { return buildMs_; }
  [[nodiscard]] uint64_t inputHash() const { return inputHash_; }

 private:
  NavMeshData() = default;

  dtNavMesh* mesh_ = nullptr;
  NavMeshBuildSettings settings_;
  Bounds bounds_;
  int polygons_ = 0;
  double buildMs_ = 0;
  uint64_t inputHash_ = 0;
};

}  // namespace engine
