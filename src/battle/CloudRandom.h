#pragma once
#include <cstdint>
#include <random>

// The clouds' own random numbers, so drifting clouds never change the game's seeded sequence.
// Seeded from the real time since launch, in milliseconds.
class CloudRandom final {
 public:
  void SeedFromRealtime();
  // [min, max) for floats, [min, max] for integers.
  [[nodiscard]] float Range(float min, float max);
  [[nodiscard]] int RangeInclusive(int min, int max);

 private:
  std::mt19937 generator_{1};
};
