/*
 * Turns a string and its box settings into positioned glyph quads, and measures text without
 * placing it. Each public query first drops caches made with an older font set, then looks up a
 * key built from the text and settings, and only on a miss shapes and breaks the text. Layout goes
 * further through Build, which settles the font size, and Place, which aligns the lines and
 * fetches glyphs from the atlas. Placing can make the atlas drop its glyphs, so results carry the
 * atlas generation and are rebuilt when it has moved on.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float kFitSlack = 0.01f;

// Copies the object's bytes, so T must be trivially copyable and without padding, or equal values
// could give different keys.
template <class T>
void AppendRaw(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// Everything that changes the result, after the text itself; the text's length goes first so no
// text can run into the settings.
std::string CacheKey(char kind, std::string_view text, const TextSettings& s) {
  std::string key;
  key.reserve(text.size() + 64 + s.language.size());
  // Widths and heights share measures_, and each entry fills only one of the two fields. Without
  // this letter a height query could find a width entry and return its 0.
  key.push_back(kind);
  AppendRaw(key, static_cast<std::uint64_t>(text.size()));
  key.append(text);
  AppendRaw(key, s.fontSize);
  AppendRaw(key, s.bold);
  AppendRaw(key, s.width);
  AppendRaw(key, s.height);
  AppendRaw(key, static_cast<std::int8_t>(s.horizontalAlignment));
  AppendRaw(key, static_cast<std::int8_t>(s.verticalAlignment));
  AppendRaw(key, static_cast<std::int8_t>(s.horizontalOverflow));
  AppendRaw(key, static_cast<std::int8_t>(s.verticalOverflow));
  AppendRaw(key, s.lineSpacing);
  AppendRaw(key, s.bestFit);
  AppendRaw(key, s.minSize);
  AppendRaw(key, s.maxSize);
  AppendRaw(key, static_cast<std::int8_t>(s.direction));
  // The language needs no length of its own: it comes last, after fields of fixed size.
  key.append(s.language);
  return key;
}

// A spacing that is not finite counts as 1 and a negative one as 0, so later lines never climb
// above earlier ones.
float Pitch(const ShapedText& shaped, const TextSettings& s) {
  return shaped.lineHeight() * std::max(0.0f, std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f);
}

// From the first line's ascender to the last line's descender.
float BlockHeight(const ShapedText& shaped, const TextSettings& s, std::size_t lineCount) {
  // Returning early also keeps lineCount - 1 from wrapping around. With ascender 12, descender -4,
  // line gap 1 and spacing 1, three lines take 16 + 2 * 17 = 50.
  if (lineCount == 0) return 0.0f;
  return shaped.ascender - shaped.descender + static_cast<float>(lineCount - 1) * Pitch(shaped, s);
}

float WidestLine(const std::vector<BrokenLine>& lines, std::size_t count) {
  float widest = 0.0f;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) widest = std::max(widest, lines[i].width);
  return widest;
}

// NaN, infinite and negative sizes become 0, at which Place still reports lines but draws no
// quads.
float SaneSize(float size) { return std::isfinite(size) && size > 0.0f ? size : 0.0f; }

}  // namespace

// The fonts and the atlas are held by reference and must outlive this object. Each cache gets the
// full capacity, so cacheSize() can reach twice that number.
TextLayout::TextLayout(const FontLibrary& fonts, GlyphAtlas& atlas, std::size_t cacheCapacity)
    : fonts_(fonts),
      atlas_(atlas),
      shaper_(fonts),
      layouts_(cacheCapacity),
      measures_(cacheCapacity),
      fontsGeneration_(fonts.generation()) {}

void TextLayout::ClearCache() {
  layouts_.Clear();
  measures_.Clear();
}

// Must run before a cache lookup, since a changed font set can alter which faces and advances a
// cached text would get.
void TextLayout::DropStaleCaches() {
  if (fonts_.generation() != fontsGeneration_) {
    fontsGeneration_ = fonts_.generation();
    ClearCache();
  }
}

// The size is a separate argument because best fit tries sizes other than settings.fontSize.
TextLayout::Fitted TextLayout::ShapeAndBreak(std::string_view text, const TextSettings& settings, float size) const {
  ShapeOptions options;
  options.pixelSize = size;
  options.bold = settings.bold;
  options.direction = settings.direction;
  options.language = settings.language;
  Fitted fitted{shaper_.Shape(text, options), {}};
  const float maxWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(0.0f, settings.width)
                                                                                 : INFINITY;
  fitted.lines = LineBreaker::Break(fitted.shaped, maxWidth);
  return fitted;
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) {
  DropStaleCaches();
  const std::string key = CacheKey('w', text, settings);
  if (const Measure* m = measures_.Find(key)) return m->width;
  // Only the copy is switched to Overflow; the key above was made from the caller's own settings.
  TextSettings unwrapped = settings;
  unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
  const Fitted fitted = ShapeAndBreak(text, unwrapped, SaneSize(settings.fontSize));
  Measure m;
  m.width = WidestLine(fitted.lines, fitted.lines.size());
  return measures_.Put(key, m).width;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings) {
  DropStaleCaches();
  const std::string key = CacheKey('h', text, settings);
  if (const Measure* m = measures_.Find(key)) return m->height;
  const Fitted fitted = ShapeAndBreak(text, settings, SaneSize(settings.fontSize));
  Measure m;
  m.height = BlockHeight(fitted.shaped, settings, fitted.lines.size());
  return measures_.Put(key, m).height;
}

std::shared_ptr<const TextLayoutResult> TextLayout::Layout(std::string_view text, const TextSettings& settings) {
  DropStaleCaches();
  const std::string key = CacheKey('l', text, settings);
  if (auto* cached = layouts_.Find(key)) {
    // Quads from an older generation point at texels that may now hold other glyphs. Such an entry
    // falls through, and Put replaces it under the same key.
    if ((*cached)->atlasGeneration == atlas_.generation()) return *cached;
  }
  return layouts_.Put(key, Build(text, settings));
}

std::shared_ptr<const TextLayoutResult> TextLayout::Build(std::string_view text, const TextSettings& settings) {
  // The width is checked even when wrapping, because a single cluster wider than the box still
  // gets its own line.
  auto fits = [&](const Fitted& f) {
    return BlockHeight(f.shaped, settings, f.lines.size()) <= settings.height + kFitSlack &&
           WidestLine(f.lines, f.lines.size()) <= settings.width + kFitSlack;
  };
  Fitted fitted;
  if (settings.bestFit) {
    // Sizes start at 1, and a maxSize below minSize is raised to it, so the range is never empty.
    const int lo = std::max(1, settings.minSize);
    const int hi = std::max(lo, settings.maxSize);
    fitted = ShapeAndBreak(text, settings, static_cast<float>(hi));
    if (!fits(fitted)) {
      // Largest fitting size in [lo, hi): text grows with its size, so bisect.
      Fitted best = ShapeAndBreak(text, settings, static_cast<float>(lo));
      // Both ends have been shaped already, so only the sizes between them are searched. From 10
      // to 40 with 24 the largest that fits, the tries are 25, 17, 21, 23, 24. The result for lo
      // is kept unchecked, as the fallback when nothing fits.
      int a = lo + 1, b = hi - 1;
      while (a <= b) {
        const int mid = a + (b - a) / 2;
        Fitted attempt = ShapeAndBreak(text, settings, static_cast<float>(mid));
        if (fits(attempt)) {
          best = std::move(attempt);
          a = mid + 1;
        } else {
          b = mid - 1;
        }
      }
      fitted = std::move(best);
    }
  } else {
    fitted = ShapeAndBreak(text, settings, SaneSize(settings.fontSize));
  }

  auto result = std::make_shared<TextLayoutResult>();
  // GetGlyph may drop all pages to make room, which spoils quads placed earlier in the same pass;
  // comparing with this number reveals it.
  const std::uint64_t generation = atlas_.generation();
  Place(fitted, settings, *result);
  if (atlas_.generation() != generation) {
    // The atlas filled up and dropped its glyphs while this text was placed: place it again so every
    // quad points into the atlas as it is now.
    *result = TextLayoutResult();
    Place(fitted, settings, *result);
  }
  return result;
}

// Appends to result.lines and result.quads, so it must be given an empty result. The missing glyph
// count and font list cover the whole text, even lines that are then truncated.
void TextLayout::Place(const Fitted& fitted, const TextSettings& settings, TextLayoutResult& result) {
  const ShapedText& shaped = fitted.shaped;
  result.fontSize = shaped.pixelSize;
  result.missingGlyphs = shaped.missingGlyphs;
  result.fonts = shaped.FontsUsed();

  std::size_t shown = fitted.lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    while (shown > 0 && BlockHeight(shaped, settings, shown) > settings.height + kFitSlack) --shown;
  }
  result.truncated = shown < fitted.lines.size();
  result.height = BlockHeight(shaped, settings, shown);
  result.width = WidestLine(fitted.lines, shown);

  // The y of the first line's ascender, measured up from the box's bottom. For a box 30 high and a
  // block of 16, Upper gives 30, Middle 23 and Lower 16.
  float top = settings.height;
  if (settings.verticalAlignment == VerticalAlignment::Middle) top = (settings.height + result.height) * 0.5f;
  if (settings.verticalAlignment == VerticalAlignment::Lower) top = result.height;
  const float pitch = Pitch(shaped, settings);

  const float size = shaped.pixelSize;
  // Glyphs are rasterised at whole sizes and the quads make up the difference: size 14.4 uses 14
  // with scale about 1.03, and size 300 uses 256 with scale about 1.17.
  const int rasterSize = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxRasterSize);
  const float scale = size / static_cast<float>(rasterSize);

  for (std::size_t i = 0; i < shown; ++i) {
    const BrokenLine& broken = fitted.lines[i];
    TextLayoutLine line;
    line.begin = broken.begin;
    line.end = broken.contentEnd;
    line.width = broken.width;
    line.baseline = top - shaped.ascender - static_cast<float>(i) * pitch;
    // A line wider than the box gets a negative x: 130 pixels in a box of 100 start at -15 when
    // centred and at -30 when right-aligned.
    if (settings.horizontalAlignment == HorizontalAlignment::Center) line.x = (settings.width - line.width) * 0.5f;
    if (settings.horizontalAlignment == HorizontalAlignment::Right) line.x = settings.width - line.width;
    result.lines.push_back(line);
    if (size <= 0.0f) continue;

    // Stopping at contentEnd leaves out hanging spaces. In a right-to-left line they would come
    // first on the left and push the words beyond line.width.
    const VisualLine visual = shaped.Line(broken.begin, broken.contentEnd);
    for (const ShapedGlyph& g : visual.glyphs) {
      const AtlasGlyph a = atlas_.GetGlyph(g.font, g.glyphIndex, rasterSize, shaped.bold);
      // Skipping a space leaves no gap in the count, since its advance is already part of the x of
      // the glyphs after it.
      if (a.empty()) continue;
      // Whole-pixel pen positions keep 1:1 text crisp.
      const float penX = std::round(line.x + g.x + g.xOffset);
      const float penY = std::round(line.baseline + g.yOffset);
      GlyphQuad quad;
      const float w = static_cast<float>(a.width) * scale;
      const float h = static_cast<float>(a.height) * scale;
      const float glyphTop = penY + static_cast<float>(a.top) * scale;
      // The bitmap hangs down from glyphTop while the rectangle starts at its bottom: with penY
      // 18, top 10, height 12 and scale 1, it spans y 16 to 28.
      quad.rect = Rect(penX + static_cast<float>(a.left) * scale, glyphTop - h, w, h);
      quad.u0 = a.u0;
      quad.v0 = a.v0;
      quad.u1 = a.u1;
      quad.v1 = a.v1;
      quad.page = static_cast<std::uint32_t>(a.page);
      quad.cluster = g.cluster;
      quad.line = static_cast<std::uint32_t>(i);
      result.quads.push_back(quad);
    }
  }
  result.atlasGeneration = atlas_.generation();
}

}  // namespace engine
