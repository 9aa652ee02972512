#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// The quads one graphic draws, in its RectTransform's local space (corners in the UiQuad order:
// bottom-left, top-left, top-right, bottom-right). The canvas pass moves them to screen pixels.
struct UiMesh final {
  std::vector<UiQuad> quads;

  void Clear() { quads.clear(); }
  void AddRect(const Rect& rect, const Color& color, const UiTexture& texture = {},
               const Rect& uv = Rect(0.0f, 0.0f, 1.0f, 1.0f));
  // A convex polygon of up to any number of points (fan-triangulated into quads), with texture
  // coordinates mapped linearly from `rect` onto `uv`.
  void AddConvexPolygon(const std::vector<Vector2>& points, const Rect& rect, const Rect& uv,
                        const Color& color, const UiTexture& texture);
};

}  // namespace engine
