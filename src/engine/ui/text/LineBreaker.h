#pragma once

#include "engine/ui/text/ShapedText.h"

#include <cstdint>
#include <vector>

namespace engine {

// One line of wrapped text, as byte offsets into the shaped text's source.
struct BrokenLine final {
  std::uint32_t begin = 0;
  std::uint32_t contentEnd = 0;  // end without the spaces that hang past the line's end
  std::uint32_t end = 0;         // where the next line starts (or the paragraph's end)
  std::uint32_t paragraph = 0;
  float width = 0.0f;  // advance of [begin, contentEnd)
};

// Splits shaped text into lines no wider than maxWidth. Lines break at spaces, between CJK
// characters (not before closing or after opening punctuation), after a hyphen inside a word, and at
// every explicit line break; a word wider than the line is split between clusters. A single cluster
// wider than the line still gets a line of its own. maxWidth = infinity breaks only at line breaks.
class LineBreaker final {
 public:
  [[nodiscard]] static std::vector<BrokenLine> Break(const ShapedText& text, float maxWidth);
};

}  // namespace engine
