/*
 * Gives the navigation tests repeatable ground and a way to make it current: Hills samples a
 * smooth height function into a build input, and NavTest builds a mesh from an input and installs
 * it.
 */
#pragma once
#include <cmath>
#include <vector>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"
#include "support/SceneTest.h"

// Rolling ground below height 0, as the battle scenes keep it: a 80 x 80 m field from (0, 0).
struct Hills {
  // 41 samples leave 40 gaps, so they stand 80 / 40 = 2 m apart.
  static constexpr int kResolution = 41;
  static constexpr float kSize = 80;
  // Stays between -7.5 and -4.5.
  static float Height(float x, float z) { return -6 + 1.5f * std::sin(x * 0.08f) * std::cos(z * 0.06f); }
  static std::vector<float> Samples() {
    std::vector<float> h;
    // Rows run along x, so sample (x, z) sits at index z * 41 + x.
    for (int z = 0; z < kResolution; ++z) {
      for (int x = 0; x < kResolution; ++x) {
        h.push_back(Height(kSize * static_cast<float>(x) / (kResolution - 1),
                           kSize * static_cast<float>(z) / (kResolution - 1)));
      }
    }
    return h;
  }
  static engine::NavMeshBuildInput Input() {
    engine::NavMeshBuildInput in;
    in.AddHeightfield(engine::Vector3::zero(), kResolution, engine::Vector3(kSize, 0, kSize), Samples());
    return in;
  }
};

class NavTest : public SceneTest {
 protected:
  // Builds `input` and makes it the current navmesh.
  void UseMesh(const engine::NavMeshBuildInput& input) {
    auto result = engine::NavMeshData::Build(input, {});
    // A failed ASSERT leaves only this helper, not the calling test, and the previous mesh stays
    // installed.
    ASSERT_TRUE(result.data) << result.error;
    engine::NavMeshWorld::Get().SetNavMesh(result.data);
  }
};
