#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The one seedable generator every random draw of the game goes through, so that a run with a
// seed is reproducible.
class Random final {
 public:
  static void InitState(uint32_t seed);
  // [minInclusive, maxExclusive); returns min when the range is empty.
  [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends included.
  [[nodiscard]] static float Range(float min, float max);
  [[nodiscard]] static float value();
  [[nodiscard]] static Vector3 insideUnitSphere();
  [[nodiscard]] static Vector2 insideUnitCircle();
  [[nodiscard]] static Vector3 onUnitSphere();
  [[nodiscard]] static Quaternion rotation();
  [[nodiscard]] static std::mt19937& Generator();

 private:
  static inline std::mt19937 gen_{0x5eed1234u};
};

}  // namespace engine
