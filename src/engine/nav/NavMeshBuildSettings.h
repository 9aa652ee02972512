#pragma once
#include <cstdint>

namespace engine {

// Agent and voxel settings of a navmesh build. The defaults suit the battle scenes: a 200 x 200 m
// terrain builds in a few hundred milliseconds (see bench/physics/NavBench.cpp).
struct NavMeshBuildSettings final {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.9f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.4f;        // horizontal voxel size
  float cellHeight = 0.1f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
  float minRegionArea = 8.0f;  // in cells per side, squared by the builder
  float mergeRegionArea = 20.0f;
  float detailSampleDistance = 2.0f;  // metres; 0 turns the height detail off
  float detailSampleMaxError = 0.1f;  // metres

  [[nodiscard]] uint64_t Hash(uint64_t seed) const;
};

}  // namespace engine
