#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A square grid of heights centred on the local origin: (resolution + 1)² samples over
// size × size units in x and z. Heights between samples follow the same two triangles per cell
// that the terrain mesh is made of, so things placed with SampleHeight sit on the drawn ground.
class Heightfield final {
 public:
  struct NoiseSettings {
    float size = 200.0f;
    int resolution = 64;        // cells per side
    float heightScale = 12.0f;  // peak-to-valley of the noise, units
    float frequency = 0.015f;   // of the first octave, per unit
    int octaves = 4;
    float persistence = 0.5f;  // amplitude factor per octave
    float lacunarity = 2.0f;   // frequency factor per octave
    Vector2 offset;            // moves the noise (a seed)
    // A flat disc around `flatCenter` (e.g. the player's stand), blended out over the same width.
    float flatRadius = 0.0f;
    Vector2 flatCenter;
    float flatHeight = 0.0f;
  };

  Heightfield(int resolution, float size);
  // Layered Perlin noise.
  [[nodiscard]] static Heightfield FromNoise(const NoiseSettings& settings);

  [[nodiscard]] int resolution() const { return resolution_; }
  [[nodiscard]] float size() const { return size_; }
  [[nodiscard]] float cellSize() const { return size_ / static_cast<float>(resolution_); }
  [[nodiscard]] float HeightAt(int ix, int iz) const;
  void SetHeight(int ix, int iz, float height);
  // Local position of sample (ix, iz).
  [[nodiscard]] Vector3 SamplePoint(int ix, int iz) const;
  // Height at local (x, z), clamped to the field's edge.
  [[nodiscard]] float SampleHeight(float x, float z) const;
  [[nodiscard]] Vector3 SampleNormal(float x, float z) const;
  [[nodiscard]] float minHeight() const;
  [[nodiscard]] float maxHeight() const;
  // Samples row by row (z major), (resolution + 1)² of them.
  [[nodiscard]] const std::vector<float>& heights() const { return heights_; }
  // Which diagonal splits cell (cx, cz): alternating, for a less regular low-poly look.
  [[nodiscard]] static bool FlipsDiagonal(int cx, int cz) { return ((cx + cz) & 1) != 0; }

 private:
  int resolution_;
  float size_;
  std::vector<float> heights_;
};

}  // namespace engine
