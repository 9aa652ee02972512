/*
 * Collects a frame's quads in drawing order and fixes each one's clip as it is added, so a later
 * PopClip does not affect it. Entries on the clip stack are already intersected with those below,
 * so AddQuad looks only at the top.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not overlap give an empty one, not an inverted one: x ranges 0 to 10 and 20
  // to 30 yield 20 to 20.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

void UiDrawList::Clear() {
  quads_.clear();
  clips_.clear();
}

void UiDrawList::AddQuad(const UiQuad& quad) {
  if (clips_.empty()) {
    quads_.push_back(quad);
    return;
  }
  UiQuad q = quad;
  // A quad's own clipRect counts only if its clip flag is set; otherwise the stack's rectangle
  // replaces it.
  q.clipRect = q.clip ? Intersect(q.clipRect, clips_.back()) : clips_.back();
  q.clip = true;
  quads_.push_back(q);
}

void UiDrawList::AddRect(const Rect& rect, const Color& color) { AddImage(rect, UiTexture{}, color); }

UiQuad UiQuad::FromRect(const Rect& rect, const Color& color, const UiTexture& texture, const Rect& uv) {
  UiQuad q;
  q.corners[0] = {rect.xMin(), rect.yMin()};
  q.corners[1] = {rect.xMin(), rect.yMax()};
  q.corners[2] = {rect.xMax(), rect.yMax()};
  q.corners[3] = {rect.xMax(), rect.yMin()};
  q.uvs[0] = {uv.xMin(), uv.yMin()};
  q.uvs[1] = {uv.xMin(), uv.yMax()};
  q.uvs[2] = {uv.xMax(), uv.yMax()};
  q.uvs[3] = {uv.xMax(), uv.yMin()};
  q.color = color;
  q.texture = texture;
  return q;
}

void UiDrawList::AddImage(const Rect& rect, const UiTexture& texture, const Color& color, const Rect& uv) {
  AddQuad(UiQuad::FromRect(rect, color, texture, uv));
}

void UiDrawList::PushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? Rect::MinMaxRect(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax())
                                  : Intersect(rect, clips_.back()));
}

void UiDrawList::PopClip() {
  // An unmatched pop does nothing, since pop_back on an empty vector is undefined.
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
