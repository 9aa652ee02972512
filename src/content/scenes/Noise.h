/*
 * Produces repeatable terrain noise from a seed and a position, with no stored state. Fbm sums
 * layers of ValueNoise, which blends the hashed values of the four lattice points around a
 * position.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace content {

// Hash of a lattice point, in [0, 1).
inline float LatticeValue(uint32_t seed, int x, int z) {
  uint32_t h = seed * 0x27d4eb2du ^ static_cast<uint32_t>(x) * 0x85ebca6bu ^ static_cast<uint32_t>(z) * 0xc2b2ae35u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216, still below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Smooth value noise in [0, 1).
inline float ValueNoise(uint32_t seed, float x, float z) {
  // Floor, not a bare cast, keeps cells continuous below zero: x = -0.25 lies in cell -1 at 0.75.
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  tx = tx * tx * (3.0f - 2.0f * tx);
  tz = tz * tz * (3.0f - 2.0f * tz);
  const float a = LatticeValue(seed, ix, iz), b = LatticeValue(seed, ix + 1, iz);
  const float c = LatticeValue(seed, ix, iz + 1), d = LatticeValue(seed, ix + 1, iz + 1);
  const float ab = a + (b - a) * tx, cd = c + (d - c) * tx;
  return ab + (cd - ab) * tz;
}

// Octaves of value noise, normalised to [0, 1).
inline float Fbm(uint32_t seed, float x, float z, int octaves) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(seed + static_cast<uint32_t>(i) * 101u, x, z);
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    z *= 2.03f;
  }
  // Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875. At least one octave is required, or this is
  // 0 / 0.
  return sum / norm;
}

}  // namespace content
