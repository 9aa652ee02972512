/*
 * Implements wrapping and angle helpers, motion smoothing, comparisons, list extremes,
 * power-of-two rounding, the sRGB curve and 2D gradient noise. The angle functions build on
 * Repeat, which folds a difference into one turn so that more than half a turn can be replaced by
 * the shorter way back. Nothing here keeps state between calls: SmoothDamp's velocity belongs to
 * the caller and the noise table is fixed at compile time.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine {

float Mathf::LerpAngle(float a, float b, float t) {
  // From 350 to 10, Repeat(-340, 360) gives 20, so t = 0.5 returns 360: the result is not wrapped
  // back into one turn.
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::Repeat(float t, float length) {
  // floor makes negative inputs wrap upwards: -30 with length 360 gives 330. The clamp absorbs
  // rounding error at either end.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  // A full bounce takes 2 * length: with length 3, t = 4 gives 3 - |4 - 3| = 2.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself prevents overshoot. A negative maxDelta never passes this test, and
  // the step below then moves away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Steps from current, so the result may pass a full turn: 358 towards 10 with maxDelta 5 gives
  // 363.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;  // a paused frame moves nothing (and must not divide by 0)
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Cheap approximation of exp(-x), accurate enough for the spring.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to maxSpeed * smoothTime bounds the speed. target is then shifted to
  // match the limited distance, while goal keeps the real destination.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float goal = target;
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the goal.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    currentVelocity = (output - goal) / deltaTime;
  }
  return output;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // This cubic has zero slope at both ends: t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  // The Epsilon term covers values near zero; without it the strict < would call two zeros
  // different.
  return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Min(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float r = values[0];
  // Comparisons with NaN are false, so a NaN is skipped unless it comes first, where it stays as
  // the result.
  for (float v : values) r = v < r ? v : r;
  return r;
}

float Mathf::Max(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float r = values[0];
  for (float v : values) r = v > r ? v : r;
  return r;
}

int Mathf::Min(std::span<const int> values) {
  if (values.empty()) return 0;
  int r = values[0];
  for (int v : values) r = v < r ? v : r;
  return r;
}

int Mathf::Max(std::span<const int> values) {
  if (values.empty()) return 0;
  int r = values[0];
  for (int v : values) r = v > r ? v : r;
  return r;
}

int Mathf::ToInt(float f) {
  if (std::isnan(f)) return 0;
  // Casting a float outside the int range is undefined, so the limits are tested first. The upper
  // bound is 2^31 because float cannot represent 2^31 - 1.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 1 << 30;  // the largest int power of two
  // Subtracting 1 keeps exact powers unchanged, and the shifts then fill every bit below the
  // highest: 100 becomes 99, then 127, then 128.
  unsigned v = static_cast<unsigned>(value) - 1;
  v |= v >> 1, v |= v >> 2, v |= v >> 4, v |= v >> 8, v |= v >> 16;
  return static_cast<int>(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  const int next = NextPowerOfTwo(value);
  if (next == value) return value;
  const int prev = next >> 1;
  // Ties go up: 6 is 2 away from both 4 and 8, and gives 8.
  return (value - prev) < (next - value) ? prev : next;
}

float Mathf::GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
  // Negative input becomes 0 here, whereas GammaToLinearSpace keeps its sign.
  if (value <= 0.0f) return 0.0f;
  if (value <= 0.0031308f) return value * 12.92f;
  return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

// A fixed shuffle of 0..255, made at compile time so every run and platform sees the same noise.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
  // The seed must be non-zero, since the xorshift steps below would leave 0 at 0. Changing it
  // changes all the noise.
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
    const std::uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<std::uint8_t, 512> doubled{};
  // The second copy spares wrapping in PerlinNoise, whose largest index is 255 + 255 + 1 = 511.
  for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
  return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Eight unit gradients, 45 degrees apart.
constexpr float kDiag = 0.70710678f;
constexpr float kGradX[8] = {1.0f, kDiag, 0.0f, -kDiag, -1.0f, -kDiag, 0.0f, kDiag};
constexpr float kGradY[8] = {0.0f, kDiag, 1.0f, kDiag, 0.0f, -kDiag, -1.0f, -kDiag};

// The first and second derivatives vanish at 0 and 1, so neighbouring cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The low three bits of the hash pick a gradient, which is dotted with the offset from that
// corner.
float Corner(int hash, float dx, float dy) { return kGradX[hash & 7] * dx + kGradY[hash & 7] * dy; }

// Lattice coordinate folded into the 256 period without overflowing int for huge inputs.
int Cell(double c) { return static_cast<int>(c - 256.0 * std::floor(c / 256.0)) & 255; }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const double fx = std::floor(static_cast<double>(x));
  const double fy = std::floor(static_cast<double>(y));
  const int xi = Cell(fx), yi = Cell(fy);
  const float dx = static_cast<float>(static_cast<double>(x) - fx);
  const float dy = static_cast<float>(static_cast<double>(y) - fy);
  // Hashing x first and then adding y gives each corner a value that neighbouring cells compute
  // identically, which keeps the noise continuous.
  const int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
  const int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
  const float u = Fade(dx), v = Fade(dy);
  const float x0 = LerpUnclamped(Corner(aa, dx, dy), Corner(ba, dx - 1.0f, dy), u);
  const float x1 = LerpUnclamped(Corner(ab, dx, dy - 1.0f), Corner(bb, dx - 1.0f, dy - 1.0f), u);
  const float n = LerpUnclamped(x0, x1, v);  // in [-sqrt(1/2), sqrt(1/2)] for unit gradients
  return Clamp01(0.5f + n * kDiag);
}

}  // namespace engine
