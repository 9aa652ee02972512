#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace engine {

struct ColorUtility final {
  // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and the basic HTML
  // colour names ("red", "teal", ...). Leaves color untouched and returns false otherwise.
  [[nodiscard]] static bool TryParseHtmlString(std::string_view text, Color& color);
  // "RRGGBB" / "RRGGBBAA", upper case, without '#'.
  [[nodiscard]] static std::string ToHtmlStringRGB(const Color& color);
  [[nodiscard]] static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
