/*
 * Collects a graphic's quads, turning rectangles and convex polygons into the four-cornered form
 * the draw list takes.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddRect(const Rect& rect, const Color& color, const UiTexture& texture, const Rect& uv) {
  quads.push_back(UiQuad::FromRect(rect, color, texture, uv));
}

void UiMesh::AddConvexPolygon(const std::vector<Vector2>& points, const Rect& rect, const Rect& uv,
                              const Color& color, const UiTexture& texture) {
  if (points.size() < 3) return;
  auto uvOf = [&](const Vector2& p) {
    // A rectangle without width or height maps to the start of uv instead of dividing by zero.
    const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f;
    const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f;
    return Vector2(uv.x + uv.width * tx, uv.y + uv.height * ty);
  };
  // Fan from the first point, two triangles per quad; an odd leftover gives a quad with a doubled corner.
  for (size_t i = 1; i + 1 < points.size(); i += 2) {
    // Five points give the quads (0, 1, 2, 3) and (0, 3, 4, 4); six give (0, 1, 2, 3) and (0, 3,
    // 4, 5).
    const size_t a = i, b = i + 1, c = (i + 2 < points.size()) ? i + 2 : i + 1;
    UiQuad q;
    q.corners[0] = points[0];
    q.corners[1] = points[a];
    q.corners[2] = points[b];
    q.corners[3] = points[c];
    for (int k = 0; k < 4; ++k) q.uvs[k] = uvOf(q.corners[k]);
    q.color = color;
    q.texture = texture;
    quads.push_back(q);
  }
}

}  // namespace engine
