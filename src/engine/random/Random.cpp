#include "engine/random/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint32_t seed) { gen_.seed(seed); }

std::mt19937& Random::Generator() { return gen_; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  std::uniform_int_distribution<uint64_t> d(0, span - 1);
  return static_cast<int>(minInclusive + static_cast<int64_t>(d(gen_)));
}

float Random::value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  const uint32_t bits = gen_() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

// std::lerp is exact at both ends and stays inside them; min + (max - min) * t can round past max.
float Random::Range(float min, float max) { return std::lerp(min, max, value()); }

Vector3 Random::onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float a = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vector3(r * std::cos(a), r * std::sin(a), z);
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
  const float a = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(value());
  return Vector2(r * std::cos(a), r * std::sin(a));
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
