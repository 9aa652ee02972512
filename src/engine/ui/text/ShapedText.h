#pragma once

#include "engine/ui/text/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One glyph out of HarfBuzz, in pixels with y up.
struct ShapedGlyph final {
  FontId font = 0;
  std::uint32_t glyphIndex = 0;  // 0 is .notdef: the font had nothing for the character
  float xAdvance = 0.0f;
  float yAdvance = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  std::uint32_t cluster = 0;  // byte offset into the source text of the first character it draws
  float x = 0.0f;             // pen position along the line (VisualLine) or along its run (ShapedText::glyphs)
};

// Characters of one bidi level, script and font, shaped together. Runs are kept in logical order;
// the glyphs of a run are in HarfBuzz's output order, which is already visual (right-to-left runs
// come out reversed).
struct ShapedRun final {
  std::uint32_t begin = 0;  // byte range of the source text
  std::uint32_t end = 0;
  std::uint32_t firstGlyph = 0;
  std::uint32_t glyphCount = 0;
  FontId font = 0;
  std::uint8_t level = 0;    // bidi embedding level; odd is right-to-left
  std::uint32_t script = 0;  // ISO 15924 tag as HarfBuzz spells it (HB_SCRIPT_ARABIC ...)
  float width = 0.0f;
  [[nodiscard]] bool rightToLeft() const { return (level & 1) != 0; }
};

// Text between explicit line breaks; each has its own base direction.
struct ShapedParagraph final {
  std::uint32_t begin = 0;  // byte range, without the line break
  std::uint32_t end = 0;
  std::uint32_t firstRun = 0;
  std::uint32_t runCount = 0;
  bool rightToLeft = false;
};

// Glyphs of one displayed line, left to right, with x the pen position from the line's left edge.
struct VisualLine final {
  std::vector<ShapedGlyph> glyphs;
  float width = 0.0f;
};

// The result of shaping a text: logical runs, their glyphs and the vertical metrics of the faces used.
struct ShapedText final {
  std::string text;
  float pixelSize = 0.0f;
  bool bold = false;
  std::vector<ShapedGlyph> glyphs;
  std::vector<ShapedRun> runs;
  std::vector<ShapedParagraph> paragraphs;
  int missingGlyphs = 0;  // glyphs that came out as .notdef
  // Largest extents among the faces used (the primary face always counts), in pixels, y up.
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineGap = 0.0f;

  [[nodiscard]] float lineHeight() const { return ascender - descender + lineGap; }
  // Index of the paragraph holding this byte offset (the last one for the text's end).
  [[nodiscard]] std::size_t ParagraphAt(std::uint32_t offset) const;
  // Sum of advances of the glyphs whose cluster lies in [begin, end).
  [[nodiscard]] float Advance(std::uint32_t begin, std::uint32_t end) const;
  // The glyphs of [begin, end) — a range within one paragraph — as one displayed line: run pieces
  // reordered by the bidi rule for lines (reverse every sequence at or above each odd level).
  [[nodiscard]] VisualLine Line(std::uint32_t begin, std::uint32_t end) const;
  // Distinct fonts used, in order of first use.
  [[nodiscard]] std::vector<FontId> FontsUsed() const;
};

}  // namespace engine
