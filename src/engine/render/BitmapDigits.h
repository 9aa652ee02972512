#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// A tiny built-in 5 × 7 pixel font for numbers ("0-9 + - . : x !" and space), so that damage
// numbers and debug counters can be drawn before (or without) the text toolkit.
class BitmapDigits final {
 public:
  // The alpha-only glyph strip.
  [[nodiscard]] static const UiImage& image();
  // Width in pixels of `text` drawn `height` pixels tall.
  [[nodiscard]] static float Width(std::string_view text, float height);
  // Draws `text` centred on `center`; characters outside the set are skipped as spaces.
  static void Draw(UiDrawList& list, std::string_view text, Vector2 center, float height, const Color& color);
};

}  // namespace engine
