/*
 * Converts between canvas units and the pixels in which the shared layout engine works.
 * SettingsFor multiplies sizes by the scale on the way in, and every method that returns canvas
 * units or emits quads divides by the same scale on the way out. Drawing uses the rectangle and
 * scale it is handed, while the measuring and caret methods read the current ones.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"

namespace engine {

Text::Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text_);
  r.Field("fontStyle", fontStyle);
  r.Field("fontSize", fontSize);
  r.Field("alignment", alignment);
  r.Field("horizontalOverflow", horizontalOverflow);
  r.Field("verticalOverflow", verticalOverflow);
  r.Field("lineSpacing", lineSpacing);
  r.Field("resizeTextForBestFit", resizeTextForBestFit);
  r.Field("resizeTextMinSize", resizeTextMinSize);
  r.Field("resizeTextMaxSize", resizeTextMaxSize);
  r.Field("language", language);
}

// Falls back to 1 because callers divide by the result.
float Text::pixelScale() const {
  const float s = pixelsPerUnit();
  return s > 0 ? s : 1.0f;
}

Rect Text::currentRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

TextSettings Text::SettingsFor(const Rect& rect, float scale) const {
  TextSettings s;
  s.fontSize = static_cast<float>(std::max(0, fontSize)) * scale;
  s.bold = fontStyle == FontStyle::Bold;
  s.width = std::fabs(rect.width) * scale;
  s.height = std::fabs(rect.height) * scale;
  const int a = static_cast<int>(alignment);
  // The anchors run row by row, three to a row: value 5 gives column 5 % 3 = 2 and row 5 / 3 = 1.
  s.horizontalAlignment = static_cast<HorizontalAlignment>(a % 3);
  s.verticalAlignment = static_cast<VerticalAlignment>(a / 3);
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.bestFit = resizeTextForBestFit;
  // The best-fit limits are scaled like the font size, so 10 at scale 1.5 becomes 15. The minimum
  // is at least 1 and the maximum is never below the minimum.
  s.minSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(resizeTextMinSize) * scale)));
  s.maxSize =
      std::max(s.minSize, static_cast<int>(std::lround(static_cast<float>(resizeTextMaxSize) * scale)));
  s.language = language;
  return s;
}

std::shared_ptr<const TextLayoutResult> Text::GetLayout() const {
  UiFonts& f = UiFonts::Shared();
  if (!f.available() || text_.empty() || fontSize <= 0) return nullptr;
  return f.layout().Layout(text_, SettingsFor(currentRect(), pixelScale()));
}

float Text::preferredWidth() const {
  UiFonts& f = UiFonts::Shared();
  if (!f.available() || text_.empty()) return 0.0f;
  const float scale = pixelScale();
  // The width comes back in pixels and is divided by the scale that went into the settings.
  return f.layout().PreferredWidth(text_, SettingsFor(currentRect(), scale)) / scale;
}

float Text::preferredHeight() const {
  UiFonts& f = UiFonts::Shared();
  if (!f.available() || text_.empty()) return 0.0f;
  const float scale = pixelScale();
  return f.layout().PreferredHeight(text_, SettingsFor(currentRect(), scale)) / scale;
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) {
  UiFonts& f = UiFonts::Shared();
  if (!f.available() || text_.empty() || fontSize <= 0) return;
  const float scale = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  const auto layout = f.layout().Layout(text_, SettingsFor(rect, scale));
  if (!layout) return;
  const Color c = drawColor();
  const float ox = rect.xMin(), oy = rect.yMin();
  for (const GlyphQuad& g : layout->quads) {
    UiQuad q;
    // Glyph rectangles are in pixels from the rectangle's lower-left corner: at scale 2, an edge
    // at 30 lands 15 units from the left side.
    const float x0 = ox + g.rect.xMin() / scale, x1 = ox + g.rect.xMax() / scale;
    const float y0 = oy + g.rect.yMin() / scale, y1 = oy + g.rect.yMax() / scale;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x0, y1};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x1, y0};
    // The atlas's v grows down its rows: (u0, v0) is the glyph's top-left.
    q.uvs[0] = {g.u0, g.v1};
    q.uvs[1] = {g.u0, g.v0};
    q.uvs[2] = {g.u1, g.v0};
    q.uvs[3] = {g.u1, g.v1};
    q.color = c;
    // Each quad carries its own texture, as the glyphs of one text may lie on different atlas
    // pages.
    q.texture = f.PageTexture(g.page);
    mesh.quads.push_back(q);
  }
}

Vector2 Text::CaretLocalPosition(size_t offset) const {
  const Rect rect = currentRect();
  const float scale = pixelScale();
  const float size = static_cast<float>(fontSize);
  const int a = static_cast<int>(alignment);
  const int h = a % 3, v = a / 3;
  const auto layout = GetLayout();
  // With no lines to follow, the caret is placed from the alignment alone, so an empty text still
  // has one. For height 40 and size 14 the baseline is at 26 for the top row, 15.1 for the middle
  // and 3.5 for the bottom.
  if (!layout || layout->lines.empty()) {
    const float x = h == 0 ? 0.0f : (h == 1 ? std::fabs(rect.width) * 0.5f : std::fabs(rect.width));
    const float y = v == 0 ? std::fabs(rect.height) - size
                           : (v == 1 ? std::fabs(rect.height) * 0.5f - size * 0.35f : size * 0.25f);
    return {rect.xMin() + x, rect.yMin() + y};
  }
  offset = std::min(offset, text_.size());
  // The last line is the default for an offset beyond the end of every line.
  const TextLayoutLine* line = &layout->lines.back();
  for (const auto& l : layout->lines) {
    // The first match wins, so an offset equal to a line's end stays on that line.
    if (offset <= l.end) {
      line = &l;
      break;
    }
  }
  float x = line->x;
  // An offset at or before the line's first byte keeps the line's own x; otherwise the width of
  // the text before the caret is added.
  if (offset > line->begin) {
    const std::string prefix = text_.substr(line->begin, std::min<size_t>(offset, line->end) - line->begin);
    TextSettings s = SettingsFor(rect, scale);
    // The prefix is measured at the size the layout used, which best fit may have changed.
    s.fontSize = layout->fontSize;
    x += UiFonts::Shared().layout().PreferredWidth(prefix, s);
  }
  return {rect.xMin() + x / scale, rect.yMin() + line->baseline / scale};
}

}  // namespace engine
