#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/MeshData.h"

namespace content {

// Low-poly plant and rock shapes standing on the origin (y = 0 is the ground), flat-shaded with
// vertex colours. The seed varies the silhouette so a few variants can fill a landscape.
struct Vegetation final {
  // A round crown of a few lumpy balls on a trunk (meadow oaks, autumn maples).
  [[nodiscard]] static engine::MeshData Broadleaf(float height, const engine::Color& leaves,
                                                  const engine::Color& trunk, uint32_t seed);
  // A tiered conifer; `snow` whitens the tops of the tiers.
  [[nodiscard]] static engine::MeshData Conifer(float height, float radius, const engine::Color& needles,
                                                float snow, uint32_t seed);
  // A slanted trunk under a wide flat crown (savanna).
  [[nodiscard]] static engine::MeshData Acacia(float height, const engine::Color& leaves, uint32_t seed);
  // A column cactus with arms.
  [[nodiscard]] static engine::MeshData Cactus(float height, uint32_t seed);
  // A low cluster of balls.
  [[nodiscard]] static engine::MeshData Bush(float radius, const engine::Color& color, uint32_t seed);
  // Dry grass blades or a tuft with flowers on top (flowers: alpha 0 for none).
  [[nodiscard]] static engine::MeshData Tuft(float height, const engine::Color& grass, const engine::Color& flowers,
                                             uint32_t seed);
  // A bare dead tree.
  [[nodiscard]] static engine::MeshData Snag(float height, const engine::Color& wood, uint32_t seed);
  // A squashed noisy boulder.
  [[nodiscard]] static engine::MeshData Boulder(float radius, const engine::Color& color, uint32_t seed);
  // A flat-topped rock tower in coloured bands (canyon mesas and buttes).
  [[nodiscard]] static engine::MeshData Mesa(float radius, float height, const engine::Color& low,
                                             const engine::Color& high, uint32_t seed);
  // A termite mound.
  [[nodiscard]] static engine::MeshData Mound(float height, const engine::Color& color, uint32_t seed);
};

}  // namespace content
