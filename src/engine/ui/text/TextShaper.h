#pragma once

#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/ShapedText.h"

#include <string>
#include <string_view>

namespace engine {

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct ShapeOptions final {
  float pixelSize = 16.0f;
  bool bold = false;
  // Auto takes each paragraph's direction from its first strong character (left-to-right if none).
  TextDirection direction = TextDirection::Auto;
  // BCP 47 tag for language-specific forms ("ja", "zh-Hans"); empty picks one from each run's script.
  std::string language;
};

// Turns UTF-8 text into positioned glyphs. FriBiDi resolves embedding levels per paragraph; the text
// is split into runs of one level, script and font (HarfBuzz has no fallback, so the face is chosen
// here per character); each run is shaped by HarfBuzz with its own direction, script and language.
class TextShaper final {
 public:
  explicit TextShaper(const FontLibrary& fonts) : fonts_(fonts) {}

  [[nodiscard]] ShapedText Shape(std::string_view utf8, const ShapeOptions& options) const;

 private:
  const FontLibrary& fonts_;
};

}  // namespace engine
