#pragma once

#include "engine/math/Color.h"

#include <cstdint>

namespace engine {

// 8-bit RGBA colour (textures, vertex colours, HTML strings).
struct Color32 final {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each component clamped to [0, 1], scaled by 255 and rounded (halves to even).
  explicit Color32(const Color& c);
  [[nodiscard]] constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  explicit constexpr operator Color() const { return ToColor(); }

  [[nodiscard]] static Color32 Lerp(const Color32& x, const Color32& y, float t);

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
