/*
 * Wraps already shaped text greedily, without shaping anything again. Break takes the paragraphs
 * in order, and a ParagraphBreaker for each one appends its lines to one shared vector. Run books
 * glyph advances on the characters that start their clusters and turns them into prefix sums, so a
 * range is measured by one subtraction. It then adds unbreakable segments to the open line until
 * one no longer fits.
 */
#include "engine/ui/text/LineBreaker.h"

#include "engine/ui/text/CharClass.h"
#include "engine/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// Rounding in the advances must not push a line that fits exactly onto the next one.
constexpr float kFitSlack = 0.01f;

// Indices here count decoded characters; Offset turns them into byte offsets, and the index one
// past the last character gives the paragraph's end.
struct ParagraphBreaker {
  const ShapedText& text;
  const ShapedParagraph& paragraph;
  std::uint32_t paragraphIndex;
  float maxWidth;
  std::vector<BrokenLine>& out;

  std::vector<Utf8Char> chars;
  std::vector<float> prefix;  // prefix[i]: advance of chars [0, i)
  std::vector<bool> clusterStart;

  [[nodiscard]] std::uint32_t Offset(std::size_t i) const { return i < chars.size() ? chars[i].offset : paragraph.end; }
  [[nodiscard]] float Width(std::size_t from, std::size_t to) const { return prefix[to] - prefix[from]; }
  [[nodiscard]] bool Fits(std::size_t from, std::size_t to) const { return Width(from, to) <= maxWidth + kFitSlack; }

  void Emit(std::size_t begin, std::size_t contentEnd, std::size_t end) {
    BrokenLine line;
    line.begin = Offset(begin);
    line.contentEnd = Offset(contentEnd);
    line.end = Offset(end);
    line.paragraph = paragraphIndex;
    line.width = Width(begin, contentEnd);
    out.push_back(line);
  }

  // A break goes after a whole run of spaces, never before or inside it, so spaces stay with the
  // word they follow. Positions inside a cluster are refused first, because a glyph cannot be
  // divided.
  [[nodiscard]] bool BreakAllowedBefore(std::size_t i) const {
    if (i == 0 || i >= chars.size() || !clusterStart[i]) return false;
    const char32_t prev = chars[i - 1].codePoint;
    const char32_t cur = chars[i].codePoint;
    if (IsBreakSpace(prev)) return !IsBreakSpace(cur);
    if (IsBreakSpace(cur)) return false;
    if (IsProhibitedAtLineStart(cur) || IsProhibitedAtLineEnd(prev)) return false;
    if (IsIdeographicBreakChar(prev) || IsIdeographicBreakChar(cur)) return true;
    // After a hyphen that joins two words.
    if ((prev == '-' || prev == 0x2010) && i >= 2) {
      // "well-known" may break before the k, but in " -5" and "a--b" nothing is split off after a
      // hyphen.
      const char32_t before = chars[i - 2].codePoint;
      return !IsBreakSpace(before) && before != '-' && cur != '-';
    }
    return false;
  }

  void Run() {
    const std::string_view source(text.text);
    chars = DecodeUtf8(source.substr(paragraph.begin, paragraph.end - paragraph.begin));
    // Glyph clusters count bytes from the start of the whole text, so these offsets must too
    // before the lookup below.
    for (Utf8Char& c : chars) c.offset += paragraph.begin;
    const std::size_t n = chars.size();
    if (n == 0) {
      // Width(0, 0) reads prefix[0], so even an empty paragraph needs this entry; it still yields
      // one line of width 0.
      prefix.assign(1, 0.0f);
      Emit(0, 0, 0);
      return;
    }
    std::vector<float> advance(n, 0.0f);
    clusterStart.assign(n, false);
    for (std::uint32_t r = paragraph.firstRun; r < paragraph.firstRun + paragraph.runCount; ++r) {
      const ShapedRun& run = text.runs[r];
      for (std::uint32_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
        const ShapedGlyph& glyph = text.glyphs[g];
        auto it = std::lower_bound(chars.begin(), chars.end(), glyph.cluster,
                                   [](const Utf8Char& c, std::uint32_t offset) { return c.offset < offset; });
        if (it == chars.end() || it->offset != glyph.cluster) continue;
        const auto k = static_cast<std::size_t>(it - chars.begin());
        // Glyphs sharing a cluster add up, while the later characters of a ligature keep advance 0
        // and no cluster start: one 18 pixel glyph for "ffi" gives 18, 0, 0.
        advance[k] += glyph.xAdvance;
        clusterStart[k] = true;
      }
    }
    clusterStart[0] = true;
    prefix.assign(n + 1, 0.0f);
    for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + advance[k];

    // With 10 pixel characters and maxWidth 55, "aa bb cc" has segments [0, 3), [3, 6) and [6, 8).
    // The first two fit with content end 5 (50 pixels), the third would need 80, so the line (0,
    // 5, 6) is emitted and a new one starts at 6.
    std::size_t lineStart = 0;
    std::size_t lineContentEnd = 0;
    std::size_t segment = 0;
    while (segment < n) {
      std::size_t segmentEnd = segment + 1;
      while (segmentEnd < n && !BreakAllowedBefore(segmentEnd)) ++segmentEnd;
      std::size_t contentEnd = segmentEnd;
      while (contentEnd > segment && IsBreakSpace(chars[contentEnd - 1].codePoint)) --contentEnd;

      if (lineStart != segment) {
        if (Fits(lineStart, contentEnd)) {
          if (contentEnd > segment) lineContentEnd = contentEnd;
          segment = segmentEnd;
          continue;
        }
        // Leading spaces alone do not make a line: drop them and start the line at this word.
        if (lineContentEnd > lineStart) Emit(lineStart, lineContentEnd, segment);
        lineStart = lineContentEnd = segment;
      }
      if (Fits(segment, contentEnd)) {
        lineContentEnd = contentEnd;
      } else {
        // A word wider than the line: as many whole clusters per line as fit, at least one.
        std::size_t k = segment;
        // Seven 10 pixel characters in 30 pixels emit [0, 3) and [3, 6); the tail [6, 7) stays
        // open so that the next word can still join it.
        while (true) {
          std::size_t j = NextBoundary(k, contentEnd);
          while (j < contentEnd) {
            const std::size_t next = NextBoundary(j, contentEnd);
            if (!Fits(k, next)) break;
            j = next;
          }
          if (j >= contentEnd) {
            lineContentEnd = contentEnd;
            break;
          }
          Emit(k, j, j);
          k = j;
          lineStart = lineContentEnd = k;
        }
      }
      segment = segmentEnd;
    }
    if (lineContentEnd < lineStart) lineContentEnd = lineStart;
    Emit(lineStart, lineContentEnd, n);
  }

  [[nodiscard]] std::size_t NextBoundary(std::size_t from, std::size_t limit) const {
    std::size_t j = from + 1;
    while (j < limit && !clusterStart[j]) ++j;
    return std::min(j, limit);
  }
};

}  // namespace

std::vector<BrokenLine> LineBreaker::Break(const ShapedText& text, float maxWidth) {
  // Each comparison with NaN is false, so without this Fits would fail everywhere and split the
  // text into single clusters.
  if (std::isnan(maxWidth)) maxWidth = INFINITY;
  std::vector<BrokenLine> lines;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    ParagraphBreaker breaker{text, text.paragraphs[p], static_cast<std::uint32_t>(p), maxWidth, lines, {}, {}, {}};
    breaker.Run();
  }
  return lines;
}

}  // namespace engine
