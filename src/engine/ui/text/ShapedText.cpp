/*
 * Answers questions about shaped text by byte range, reading the runs, glyphs and paragraphs
 * without changing them. Glyphs are matched to a range by their cluster, so a ligature counts
 * wholly where its first character lies.
 */
#include "engine/ui/text/ShapedText.h"

#include <algorithm>

namespace engine {

// Takes the first paragraph whose end is not before the offset: "ab\ncd" has [0, 2) and [3, 5), so
// 2 gives 0 and 3 gives 1. With no paragraphs it returns 0, which is no valid index.
std::size_t ShapedText::ParagraphAt(std::uint32_t offset) const {
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (offset <= paragraphs[i].end) return i;
  }
  return paragraphs.empty() ? 0 : paragraphs.size() - 1;
}

float ShapedText::Advance(std::uint32_t begin, std::uint32_t end) const {
  float sum = 0.0f;
  for (const ShapedRun& run : runs) {
    if (run.end <= begin || run.begin >= end) continue;
    if (run.begin >= begin && run.end <= end) {
      sum += run.width;
      continue;
    }
    // A partly covered run is scanned to its end, because clusters descend in right-to-left runs.
    for (std::uint32_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
      if (glyphs[g].cluster >= begin && glyphs[g].cluster < end) sum += glyphs[g].xAdvance;
    }
  }
  return sum;
}

VisualLine ShapedText::Line(std::uint32_t begin, std::uint32_t end) const {
  VisualLine line;
  if (paragraphs.empty() || begin >= end) return line;
  const ShapedParagraph& p = paragraphs[ParagraphAt(begin)];
  struct Piece {
    const ShapedRun* run;
    std::uint8_t level;
  };
  std::vector<Piece> pieces;
  for (std::uint32_t r = p.firstRun; r < p.firstRun + p.runCount; ++r) {
    const ShapedRun& run = runs[r];
    if (run.end > begin && run.begin < end) pieces.push_back({&run, run.level});
  }
  if (pieces.empty()) return line;
  std::uint8_t highest = 0;
  std::uint8_t lowestOdd = 255;
  for (const Piece& piece : pieces) {
    highest = std::max(highest, piece.level);
    if (piece.level & 1) lowestOdd = std::min(lowestOdd, piece.level);
  }
  // Runs at levels 0, 1, 2, 1 named A B C D: level 2 reverses C alone, level 1 reverses B C D,
  // giving A D C B. Glyphs inside a run are already visual and keep their order. Without an odd
  // level lowestOdd stays 255 and nothing is reversed.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j].level >= level) ++j;
      std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  float pen = 0.0f;
  for (const Piece& piece : pieces) {
    const ShapedRun& run = *piece.run;
    for (std::uint32_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
      ShapedGlyph glyph = glyphs[g];
      if (glyph.cluster < begin || glyph.cluster >= end) continue;
      // The copy's run-relative x is replaced by the position on this line.
      glyph.x = pen;
      pen += glyph.xAdvance;
      line.glyphs.push_back(glyph);
    }
  }
  line.width = pen;
  return line;
}

std::vector<FontId> ShapedText::FontsUsed() const {
  std::vector<FontId> used;
  for (const ShapedRun& run : runs) {
    if (std::find(used.begin(), used.end(), run.font) == used.end()) used.push_back(run.font);
  }
  return used;
}

}  // namespace engine
