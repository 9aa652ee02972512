/*
 * Seeds and draws from a generator kept apart from engine::Random.
 */
#include "battle/CloudRandom.h"

#include <cmath>

#include "engine/time/Time.h"

void CloudRandom::SeedFromRealtime() {
  const double ms = std::fabs(engine::Time::realtimeSinceStartupAsDouble() * 1000.0);
  generator_.seed(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

float CloudRandom::Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min, since the distribution needs
  // ordered bounds.
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(generator_);
}

int CloudRandom::RangeInclusive(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max)(generator_);
}
