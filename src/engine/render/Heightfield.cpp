/*
 * Builds a square grid of heights from layered noise and answers height and slope queries on it.
 * The samples lie in one vector, row by row in z, and HeightAt and SetHeight share the index iz *
 * (resolution_ + 1) + ix. FromNoise fills the grid through SetHeight; SampleHeight then
 * interpolates within one triangle of a cell, and SampleNormal takes differences of SampleHeight.
 */
#include "engine/render/Heightfield.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// The lower limits keep cellSize() finite and above zero, which matters because SampleHeight
// divides by it.
Heightfield::Heightfield(int resolution, float size)
    : resolution_(std::max(1, resolution)), size_(std::max(0.001f, size)) {
  // One more sample than cells per side: 64 cells need 65 * 65 = 4225 heights.
  heights_.assign(static_cast<size_t>((resolution_ + 1) * (resolution_ + 1)), 0.0f);
}

Heightfield Heightfield::FromNoise(const NoiseSettings& s) {
  Heightfield hf(s.resolution, s.size);
  // Sum of the octave amplitudes, so heightScale means the same whatever the octave count.
  float norm = 0.0f;
  for (int o = 0; o < std::max(1, s.octaves); ++o) norm += std::pow(s.persistence, static_cast<float>(o));
  for (int iz = 0; iz <= hf.resolution_; ++iz) {
    for (int ix = 0; ix <= hf.resolution_; ++ix) {
      const Vector3 p = hf.SamplePoint(ix, iz);
      float freq = s.frequency;
      float amp = 1.0f;
      float h = 0.0f;
      for (int o = 0; o < std::max(1, s.octaves); ++o) {
        // Taking off 0.5 centres the noise on zero, and the shift by octave keeps the layers from
        // reading the same patch of noise.
        h += (Mathf::PerlinNoise(p.x * freq + s.offset.x + 100.0f * o, p.z * freq + s.offset.y + 37.0f * o) -
              0.5f) *
             amp;
        freq *= s.lacunarity;
        amp *= s.persistence;
      }
      h = h / norm * s.heightScale * 2.0f;
      if (s.flatRadius > 0.0f) {
        const float d = Vector2::Distance({p.x, p.z}, s.flatCenter);
        // With flatRadius 20, distance 20 gives weight 0 (flatHeight) and distance 40 gives weight
        // 1 (the plain noise).
        const float w = Mathf::SmoothStep(0.0f, 1.0f, (d - s.flatRadius) / s.flatRadius);
        h = Mathf::Lerp(s.flatHeight, h, w);
      }
      hf.SetHeight(ix, iz, h);
    }
  }
  return hf;
}

float Heightfield::HeightAt(int ix, int iz) const {
  ix = std::clamp(ix, 0, resolution_);
  iz = std::clamp(iz, 0, resolution_);
  return heights_[static_cast<size_t>(iz * (resolution_ + 1) + ix)];
}

// Writes outside the grid are dropped, whereas HeightAt reads the nearest edge sample.
void Heightfield::SetHeight(int ix, int iz, float height) {
  if (ix < 0 || iz < 0 || ix > resolution_ || iz > resolution_) return;
  heights_[static_cast<size_t>(iz * (resolution_ + 1) + ix)] = height;
}

Vector3 Heightfield::SamplePoint(int ix, int iz) const {
  const float half = size_ * 0.5f;
  return {-half + static_cast<float>(ix) * cellSize(), HeightAt(ix, iz),
          -half + static_cast<float>(iz) * cellSize()};
}

float Heightfield::SampleHeight(float x, float z) const {
  const float half = size_ * 0.5f;
  const float gx = std::clamp((x + half) / cellSize(), 0.0f, static_cast<float>(resolution_));
  const float gz = std::clamp((z + half) / cellSize(), 0.0f, static_cast<float>(resolution_));
  // On the far edge gx equals resolution_, so the last cell is used with fx = 1 instead of a cell
  // past the grid.
  const int cx = std::min(static_cast<int>(gx), resolution_ - 1);
  const int cz = std::min(static_cast<int>(gz), resolution_ - 1);
  const float fx = gx - static_cast<float>(cx);
  const float fz = gz - static_cast<float>(cz);
  const float h00 = HeightAt(cx, cz), h10 = HeightAt(cx + 1, cz);
  const float h01 = HeightAt(cx, cz + 1), h11 = HeightAt(cx + 1, cz + 1);
  // For example h00 = 0, h10 = 2, h11 = 4 at fx 0.5, fz 0.25 gives 0 + 2 * 0.5 + 2 * 0.25 = 1.5.
  if (!FlipsDiagonal(cx, cz)) {
    // Diagonal from (0,0) to (1,1).
    if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
    return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
  }
  // Diagonal from (1,0) to (0,1).
  if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
  // Measured back from corner (1,1); on the diagonal both formulas agree, so the surface has no
  // step there.
  return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

// Central difference over one cell width: a rise dx over 2e along x tilts the normal towards -x,
// while y stays positive.
Vector3 Heightfield::SampleNormal(float x, float z) const {
  const float e = cellSize() * 0.5f;
  const float dx = SampleHeight(x + e, z) - SampleHeight(x - e, z);
  const float dz = SampleHeight(x, z + e) - SampleHeight(x, z - e);
  return Vector3(-dx, 2.0f * e, -dz).normalized();
}

// The constructor makes at least four samples, so there is an element to dereference.
float Heightfield::minHeight() const { return *std::min_element(heights_.begin(), heights_.end()); }
float Heightfield::maxHeight() const { return *std::max_element(heights_.begin(), heights_.end()); }

}  // namespace engine
