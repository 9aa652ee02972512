/*
 * Shapes UTF-8 text into glyphs, runs and paragraphs that all land in one result. The text is
 * decoded once and cut at line separators; for each paragraph, bidi levels, scripts and faces fill
 * parallel arrays indexed by character, in that order, and neighbours that agree on all three go
 * to HarfBuzz as one run. Runs are stored in source order with their level, so visual reordering
 * is left to the consumer. Paragraphs refer to runs and runs to glyphs by index, which is why both
 * lists only grow by appending.
 */
#include "engine/ui/text/TextShaper.h"

#include "engine/ui/text/CharClass.h"
#include "engine/ui/text/Utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

struct HbBufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Used when no language is forced. Han runs are tagged Chinese even next to kana runs tagged
// Japanese, so Japanese text needs options.language to get its own forms throughout.
const char* LanguageForScript(hb_script_t s) {
  switch (s) {
    case HB_SCRIPT_ARABIC: return "ar";
    case HB_SCRIPT_HEBREW: return "he";
    case HB_SCRIPT_CYRILLIC: return "ru";
    case HB_SCRIPT_GREEK: return "el";
    case HB_SCRIPT_HAN: return "zh";
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA: return "ja";
    case HB_SCRIPT_HANGUL: return "ko";
    case HB_SCRIPT_LATIN: return "en";
    default: return nullptr;
  }
}

// What HarfBuzz should see: controls it has no glyph for become spaces (same byte length, so
// clusters still point at the source).
char32_t ForShaping(char32_t c) {
  if (c == '\t' || (c < 0x20) || c == 0x7F) return ' ';
  return c;
}

// Widens the text-wide metrics to cover one more face. The descender uses min because values below
// the baseline are negative.
void AddMetrics(ShapedText& out, const Font& font, float pixelSize) {
  const FontMetrics m = font.Metrics(pixelSize);
  out.ascender = std::max(out.ascender, m.ascender);
  out.descender = std::min(out.descender, m.descender);
  out.lineGap = std::max(out.lineGap, m.lineGap);
}

}  // namespace

ShapedText TextShaper::Shape(std::string_view utf8, const ShapeOptions& options) const {
  ShapedText out;
  out.text = std::string(utf8);
  // A NaN, infinite, zero or negative size becomes 0: runs and glyphs are still produced, but
  // their advances and offsets scale to 0.
  out.pixelSize = std::isfinite(options.pixelSize) && options.pixelSize > 0.0f ? options.pixelSize : 0.0f;
  out.bold = options.bold;
  const float pixelSize = out.pixelSize;
  // The primary face counts even if no character uses it, so empty text still has line metrics.
  if (const Font* primary = fonts_.FaceFor(FontRole::Primary, options.bold)) AddMetrics(out, *primary, pixelSize);

  const std::vector<Utf8Char> chars = DecodeUtf8(utf8);
  // One buffer serves every run, so its contents must be cleared before each.
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer(hb_buffer_create());
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  const hb_language_t forcedLanguage =
      options.language.empty() ? HB_LANGUAGE_INVALID
                               : hb_language_from_string(options.language.c_str(), static_cast<int>(options.language.size()));

  // These arrays keep their capacity between paragraphs and are refilled only when a paragraph has
  // characters; for an empty one they may be empty or stale and must not be read.
  std::vector<FriBidiChar> bidiText;
  std::vector<FriBidiCharType> bidiTypes;
  std::vector<FriBidiBracketType> bracketTypes;
  std::vector<FriBidiLevel> levels;
  std::vector<std::uint32_t> shapeText;
  std::vector<hb_script_t> scripts;
  std::vector<const Font*> faces;

  std::size_t i = 0;
  while (true) {
    // One paragraph: [first, last) in chars, then skip its separator ("\r\n" counts once).
    const std::size_t first = i;
    while (i < chars.size() && !IsLineSeparator(chars[i].codePoint)) ++i;
    const std::size_t last = i;
    ShapedParagraph paragraph;
    // Offsets are bytes, and past the last character they fall back to the text size. "ab\ncd"
    // gives 0 to 2 and 3 to 5; empty text gives one paragraph from 0 to 0.
    paragraph.begin = first < chars.size() ? chars[first].offset : static_cast<std::uint32_t>(utf8.size());
    paragraph.end = last < chars.size() ? chars[last].offset : static_cast<std::uint32_t>(utf8.size());
    paragraph.firstRun = static_cast<std::uint32_t>(out.runs.size());

    const std::size_t n = last - first;
    FriBidiParType baseDir = options.direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                             : options.direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                                : FRIBIDI_PAR_ON;
    if (n > 0) {
      bidiText.resize(n);
      shapeText.resize(n);
      for (std::size_t k = 0; k < n; ++k) {
        // Bidi sees the original characters, so a tab keeps its own bidi class, while HarfBuzz
        // gets the replacement space.
        bidiText[k] = chars[first + k].codePoint;
        shapeText[k] = ForShaping(chars[first + k].codePoint);
      }
      bidiTypes.resize(n);
      bracketTypes.resize(n);
      levels.assign(n, 0);
      fribidi_get_bidi_types(bidiText.data(), static_cast<FriBidiStrIndex>(n), bidiTypes.data());
      fribidi_get_bracket_types(bidiText.data(), static_cast<FriBidiStrIndex>(n), bidiTypes.data(),
                                bracketTypes.data());
      // The result is the highest level plus one, so 0 can only mean failure. A direction found
      // from a strong character is written back to baseDir.
      const FriBidiLevel ok = fribidi_get_par_embedding_levels_ex(
          bidiTypes.data(), bracketTypes.data(), static_cast<FriBidiStrIndex>(n), &baseDir, levels.data());
      if (ok == 0) {
        // FriBiDi only fails on allocation; lay the paragraph out left to right rather than not at all.
        levels.assign(n, 0);
        baseDir = FRIBIDI_PAR_LTR;
      }

      // Scripts: combining marks take their base's script; other neutrals (spaces, digits, punctuation)
      // the previous real script, or the next one at the start of the paragraph.
      scripts.resize(n);
      for (std::size_t k = 0; k < n; ++k) scripts[k] = hb_unicode_script(unicode, bidiText[k]);
      hb_script_t previous = HB_SCRIPT_COMMON;
      for (std::size_t k = 0; k < n; ++k) {
        if (IsNeutralScript(scripts[k])) {
          scripts[k] = previous;
        } else {
          previous = scripts[k];
        }
      }
      // In "12 ab" the first pass leaves "12 " at COMMON, and this one gives it Latin from the
      // "a". A paragraph without any real script stays COMMON throughout.
      hb_script_t next = HB_SCRIPT_COMMON;
      for (std::size_t k = n; k-- > 0;) {
        if (scripts[k] == HB_SCRIPT_COMMON) {
          scripts[k] = next;
        } else {
          next = scripts[k];
        }
      }

      // Faces: characters with a script (and everything the CJK font is for) choose by coverage; marks
      // stay with their base; other neutrals follow the previous character's face when it has them,
      // else the next chosen face, else whatever face covers them.
      faces.assign(n, nullptr);
      std::vector<bool> neutral(n);
      for (std::size_t k = 0; k < n; ++k) {
        const char32_t c = bidiText[k];
        // The raw script is looked up again because scripts[] has been overwritten with resolved
        // values and no longer tells which characters were neutral.
        const hb_script_t raw = hb_unicode_script(unicode, c);
        neutral[k] = IsNeutralScript(raw) && !IsCjkFontChar(c);
        if (!neutral[k]) faces[k] = fonts_.FaceForChar(c, options.bold);
      }
      // Runs left to right, so faces[k - 1] is already settled and a row of neutrals can pass one
      // face along.
      for (std::size_t k = 0; k < n; ++k) {
        if (!neutral[k]) continue;
        const char32_t c = shapeText[k];
        const bool mark = hb_unicode_script(unicode, bidiText[k]) == HB_SCRIPT_INHERITED;
        const Font* chosen = nullptr;
        // A mark keeps its base's face even without a glyph there, since another face would put it
        // in a separate run and HarfBuzz could not place it on its base.
        if (k > 0 && faces[k - 1] && (mark || faces[k - 1]->HasGlyph(c))) chosen = faces[k - 1];
        if (!chosen) {
          // Only the nearest non-neutral character is asked; if its face lacks the glyph, the
          // search ends and coverage decides.
          for (std::size_t m = k + 1; m < n; ++m) {
            if (!neutral[m]) {
              if (faces[m] && faces[m]->HasGlyph(c)) chosen = faces[m];
              break;
            }
          }
        }
        faces[k] = chosen ? chosen : fonts_.FaceForChar(c, options.bold);
      }
    }

    // Runs of one level, script and face, shaped with the whole paragraph as context.
    for (std::size_t start = 0; start < n && faces[0];) {
      std::size_t end = start + 1;
      while (end < n && levels[end] == levels[start] && scripts[end] == scripts[start] && faces[end] == faces[start]) {
        ++end;
      }
      // The loop tests only faces[0], so it relies on FaceForChar returning null either for the
      // whole text or for none of it.
      const Font& face = *faces[start];
      // Odd levels run right to left: Hebrew at level 1 does, a number inside it at level 2 does
      // not.
      const bool rtl = (levels[start] & 1) != 0;
      hb_buffer_t* b = buffer.get();
      hb_buffer_clear_contents(b);
      // Passing the whole paragraph with a start and length lets Arabic letters join correctly
      // across a run border. It also makes each cluster an index into the paragraph, not into the
      // run.
      hb_buffer_add_codepoints(b, shapeText.data(), static_cast<int>(n), static_cast<unsigned int>(start),
                               static_cast<int>(end - start));
      hb_buffer_set_direction(b, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      const hb_script_t script = scripts[start] == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : scripts[start];
      hb_buffer_set_script(b, script);
      hb_language_t language = forcedLanguage;
      if (language == HB_LANGUAGE_INVALID) {
        if (const char* tag = LanguageForScript(script)) language = hb_language_from_string(tag, -1);
      }
      hb_buffer_set_language(b, language);
      hb_shape(face.hbFont(), b, nullptr, 0);

      unsigned int count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &count);
      // Positions are treated as font units: an advance of 512 at 2048 units per em and 16 pixels
      // becomes 4 pixels.
      const float scale = pixelSize / static_cast<float>(face.unitsPerEm());
      const float boldExtra = face.NeedsSyntheticBold(options.bold) ? Font::SyntheticBoldAdvance(pixelSize) : 0.0f;

      ShapedRun run;
      run.begin = chars[first + start].offset;
      run.end = end < n ? chars[first + end].offset : paragraph.end;
      run.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
      run.glyphCount = count;
      run.font = face.id();
      run.level = static_cast<std::uint8_t>(levels[start]);
      run.script = static_cast<std::uint32_t>(script);
      // HarfBuzz returns glyphs in visual order for right-to-left runs too, so x grows from the
      // run's left edge and starts at 0 in each run.
      float pen = 0.0f;
      for (unsigned int g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.font = face.id();
        glyph.glyphIndex = info[g].codepoint;
        glyph.xAdvance = static_cast<float>(pos[g].x_advance) * scale;
        // Zero-advance glyphs, such as combining marks, get no bold widening, which would push the
        // following glyphs away.
        if (glyph.xAdvance > 0.0f) glyph.xAdvance += boldExtra;
        glyph.yAdvance = static_cast<float>(pos[g].y_advance) * scale;
        glyph.xOffset = static_cast<float>(pos[g].x_offset) * scale;
        glyph.yOffset = static_cast<float>(pos[g].y_offset) * scale;
        // Turns the paragraph index into a byte offset in the full text. In "ab\néa" the last "a"
        // has cluster 1 and offset 5, because "é" takes two bytes.
        const std::size_t clusterChar = std::min<std::size_t>(info[g].cluster, n - 1);
        glyph.cluster = chars[first + clusterChar].offset;
        glyph.x = pen;
        pen += glyph.xAdvance;
        // Glyph 0 is the font's .notdef, drawn when the face has no glyph for the character.
        if (glyph.glyphIndex == 0) ++out.missingGlyphs;
        out.glyphs.push_back(glyph);
      }
      run.width = pen;
      out.runs.push_back(run);
      AddMetrics(out, face, pixelSize);
      start = end;
    }
    if (n > 0 && !faces[0]) out.missingGlyphs += static_cast<int>(n);  // no fonts loaded at all

    paragraph.runCount = static_cast<std::uint32_t>(out.runs.size()) - paragraph.firstRun;
    paragraph.rightToLeft = baseDir == FRIBIDI_PAR_RTL;
    out.paragraphs.push_back(paragraph);

    if (i >= chars.size()) break;
    if (chars[i].codePoint == '\r' && i + 1 < chars.size() && chars[i + 1].codePoint == '\n') ++i;
    ++i;
    if (i >= chars.size()) {
      // A trailing line break still opens an empty last line.
      ShapedParagraph empty;
      empty.begin = empty.end = static_cast<std::uint32_t>(utf8.size());
      empty.firstRun = static_cast<std::uint32_t>(out.runs.size());
      // The empty line has no strong character of its own, so under Auto it follows the paragraph
      // before it.
      empty.rightToLeft = paragraph.rightToLeft && options.direction != TextDirection::LeftToRight;
      out.paragraphs.push_back(empty);
      break;
    }
  }
  return out;
}

}  // namespace engine
