/*
 * Quantises float colours to bytes by rounding and blends byte colours by truncation, clamping the
 * input or t first.
 */
#include "engine/math/Color32.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c) * 255.0f)); }

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
  t = Mathf::Clamp01(t);
  auto mix = [t](std::uint8_t p, std::uint8_t q) {
    // q - p is an int and may be negative: 10 to 5 at t = 0.5 gives 7.5, stored as 7.
    return static_cast<std::uint8_t>(static_cast<float>(p) + static_cast<float>(q - p) * t);
  };
  return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace engine
