/*
 * Turns a sprite, or a plain colour, into mesh pieces and reports the sizes layout needs.
 * OnPopulateMesh picks a builder by type, and each builder adds rectangles or polygons whose
 * texture coordinates are cut along with the geometry. Sizes and borders are converted from sprite
 * pixels to canvas units by SpriteUnitsPerPixel, so drawing and layout agree. Everything reads the
 * sprite through activeSprite, so an override affects size as well as looks.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Beyond this many tiles a tiled image is stretched instead: a tiny sprite in a huge rectangle
// must not cost a frame.
constexpr int kMaxTiles = 4096;

// Positive when b points counter-clockwise from a, which is how ClipHalfPlane tells the sides of a
// line apart.
float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of a convex polygon where side(p) >= 0.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, const Vector2& origin,
                                   const Vector2& dir, float sign) {
  // Walks the edges in order, so the result keeps the winding of the input. An empty polygon stays
  // empty.
  std::vector<Vector2> out;
  const size_t n = poly.size();
  auto side = [&](const Vector2& p) { return sign * Cross(dir, p - origin); };
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[(i + 1) % n];
    const float sa = side(a);
    const float sb = side(b);
    // Points exactly on the line count as inside, so a corner touching the cut isn't lost.
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) {
      // The end points lie on different sides, so sa - sb isn't zero. With sa = 1 and sb = -3 the
      // cut is at t = 0.25 along the edge.
      const float t = sa / (sa - sb);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

Vector2 Direction(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace

// The sprite handles are exposed directly, without the setters, so the getters sync the owners
// again on each read. fillAmount_ skips its clamp here as well, and AddFilled handles values
// outside 0 to 1 itself.
void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("sprite", sprite_);
  r.Field("overrideSprite", overrideSprite_);
  r.Field("type", type);
  r.Field("preserveAspect", preserveAspect);
  r.Field("fillCenter", fillCenter);
  r.Field("fillMethod", fillMethod);
  r.Field("fillAmount", fillAmount_);
  r.Field("fillOrigin", fillOrigin);
  r.Field("fillClockwise", fillClockwise);
  r.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  spriteOwner_.Sync(sprite_);
}

void Image::SetOverrideSprite(Sprite* sprite) {
  overrideSprite_ = sprite;
  overrideOwner_.Sync(overrideSprite_);
}

Sprite* Image::activeSprite() const {
  if (Sprite* o = overrideSprite()) return o;
  return sprite();
}

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

// Canvas units covered by one sprite pixel: 100 pixels per unit gives 1, 200 gives 0.5, and a
// multiplier of 2 halves the result again. A multiplier of 0 or less counts as 1.
float Image::SpriteUnitsPerPixel() const {
  const Sprite* s = activeSprite();
  const float ppu =
      (s ? s->pixelsPerUnit() : 100.0f) * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
  return 100.0f / ppu;
}

// Borders are stored as x left, y bottom, z right, w top. Types that don't use borders may shrink
// to 0.
float Image::minWidth() const {
  const Sprite* s = activeSprite();
  if (!s || (type != Type::Sliced && type != Type::Tiled)) return 0.0f;
  return (s->border().x + s->border().z) * SpriteUnitsPerPixel();
}

float Image::minHeight() const {
  const Sprite* s = activeSprite();
  if (!s || (type != Type::Sliced && type != Type::Tiled)) return 0.0f;
  return (s->border().y + s->border().w) * SpriteUnitsPerPixel();
}

float Image::preferredWidth() const {
  const Sprite* s = activeSprite();
  return s ? s->rect().width * SpriteUnitsPerPixel() : 0.0f;
}

float Image::preferredHeight() const {
  const Sprite* s = activeSprite();
  return s ? s->rect().height * SpriteUnitsPerPixel() : 0.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !activeSprite()) return;
  // Bringing the anchors together makes the size delta the size itself, instead of an addition to
  // a span stretched with the parent.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(preferredWidth(), preferredHeight()));
}

UiTexture Image::mainTexture() const {
  const Sprite* s = activeSprite();
  return s && s->texture() ? UiTexture::Of(s->texture()) : UiTexture{};
}

// Shrinks one side to the sprite's ratio and shares out the freed space by the pivot. A 200x100
// sprite in a 100x100 rectangle gets height 50, and pivot.y 0.5 moves it up by 25. Zero heights
// return early because both ratios divide by them.
Rect Image::FittedRect(const Rect& rect) const {
  const Sprite* s = activeSprite();
  if (!preserveAspect || !s || s->rect().height <= 0 || rect.height == 0) return rect;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = rect.width / rect.height;
  Rect r = rect;
  const RectTransform* rt = rectTransform();
  const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
  if (spriteRatio > rectRatio) {
    const float h = rect.width / spriteRatio;
    r.y += (rect.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = rect.height * spriteRatio;
    r.x += (rect.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float /*pixelsPerUnit*/) {
  const Color c = drawColor();
  const Sprite* s = activeSprite();
  switch (type) {
    case Type::Sliced:
      // AddSliced uses the sprite without a null check, so this test has to come first. Without a
      // border there is nothing to slice, and the image is simply stretched.
      if (s && s->hasBorder()) {
        AddSliced(mesh, rect, c);
      } else {
        AddSimple(mesh, rect, c);
      }
      break;
    case Type::Tiled:
      AddTiled(mesh, rect, c);
      break;
    case Type::Filled:
      AddFilled(mesh, FittedRect(rect), c);
      break;
    case Type::Simple:
    default:
      AddSimple(mesh, FittedRect(rect), c);
      break;
  }
}

void Image::AddSimple(UiMesh& mesh, const Rect& rect, const Color& color) const {
  const Sprite* s = activeSprite();
  mesh.AddRect(rect, color, mainTexture(), s ? s->uvRect() : Rect(0, 0, 1, 1));
}

void Image::AddSliced(UiMesh& mesh, const Rect& rect, const Color& color) const {
  const Sprite* s = activeSprite();
  const Texture2D* tex = s->texture();
  // The texture's size turns border pixels into texture coordinates.
  const float texW = tex ? static_cast<float>(tex->width()) : 1.0f;
  const float texH = tex ? static_cast<float>(tex->height()) : 1.0f;
  const Vector4 b = s->border();
  const float unit = SpriteUnitsPerPixel();
  float l = b.x * unit, bo = b.y * unit, rr = b.z * unit, t = b.w * unit;
  // A rectangle smaller than its borders shrinks them in proportion.
  const float w = std::fabs(rect.width), h = std::fabs(rect.height);
  // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet without
  // overlapping.
  if (l + rr > w && l + rr > 0) {
    const float k = w / (l + rr);
    l *= k;
    rr *= k;
  }
  if (bo + t > h && bo + t > 0) {
    const float k = h / (bo + t);
    bo *= k;
    t *= k;
  }
  const Rect uv = s->uvRect();
  const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - rr, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + bo, rect.yMax() - t, rect.yMax()};
  // These use the full border even when the drawn one was shrunk, so a squeezed corner still shows
  // its whole picture.
  const float us[4] = {uv.xMin(), uv.xMin() + b.x / texW, uv.xMax() - b.z / texW, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.y / texH, uv.yMax() - b.w / texH, uv.yMax()};
  const UiTexture texture = mainTexture();
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      // Drops strips with no area, such as a missing border or a middle squeezed away.
      if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
      mesh.AddRect(Rect::MinMaxRect(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]), color, texture,
                   Rect::MinMaxRect(us[ix], vs[iy], us[ix + 1], vs[iy + 1]));
    }
  }
}

void Image::AddTiled(UiMesh& mesh, const Rect& rect, const Color& color) const {
  const Sprite* s = activeSprite();
  const float tw = preferredWidth();
  const float th = preferredHeight();
  // A tile size of 0 would keep the loops below from ever advancing.
  if (!s || tw <= 0 || th <= 0) {
    AddSimple(mesh, rect, color);
    return;
  }
  // Partial tiles count as whole ones: 250 by 100 with 100-unit tiles is 3 x 1.
  const double count = std::ceil(std::fabs(rect.width) / tw) * std::ceil(std::fabs(rect.height) / th);
  if (count > kMaxTiles) {
    AddSimple(mesh, rect, color);
    return;
  }
  const Rect uv = s->uvRect();
  const UiTexture texture = mainTexture();
  for (float y = rect.yMin(); y < rect.yMax(); y += th) {
    const float y1 = std::min(y + th, rect.yMax());
    // The last row and column are cut rather than squeezed: with 100-unit tiles across 250, the
    // third is 50 wide and shows half of the sprite's width.
    const float fy = (y1 - y) / th;
    for (float x = rect.xMin(); x < rect.xMax(); x += tw) {
      const float x1 = std::min(x + tw, rect.xMax());
      const float fx = (x1 - x) / tw;
      mesh.AddRect(Rect::MinMaxRect(x, y, x1, y1), color, texture,
                   Rect(uv.x, uv.y, uv.width * fx, uv.height * fy));
    }
  }
}

void Image::AddFilled(UiMesh& mesh, const Rect& rect, const Color& color) const {
  const float fill = fillAmount_;
  if (fill <= 0.0f) return;
  const Sprite* s = activeSprite();
  const Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
  const UiTexture texture = mainTexture();
  if (fill >= 1.0f) {
    mesh.AddRect(rect, color, texture, uv);
    return;
  }
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect r = rect;
    Rect u = uv;
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromEnd = fillOrigin == 1;  // Right or Top
    if (horizontal) {
      // Rectangle and texture are cut by the same fraction, so the picture is revealed, not
      // squashed. Filling from the right at 0.25 of a width of 200 draws the last 50 units and the
      // last quarter of the sprite.
      const float w = rect.width * fill, uw = uv.width * fill;
      if (fromEnd) {
        r.x = rect.xMax() - w;
        u.x = uv.xMax() - uw;
      }
      r.width = w;
      u.width = uw;
    } else {
      const float h = rect.height * fill, uh = uv.height * fill;
      if (fromEnd) {
        r.y = rect.yMax() - h;
        u.y = uv.yMax() - uh;
      }
      r.height = h;
      u.height = uh;
    }
    mesh.AddRect(r, color, texture, u);
    return;
  }

  // Radial: the part of the rectangle inside a wedge around a centre point, swept from a start
  // direction. Angles in degrees, counter-clockwise from +x; clockwise sweeps go negative.
  const float x0 = rect.xMin(), x1 = rect.xMax(), y0 = rect.yMin(), y1 = rect.yMax();
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  Vector2 centre{cx, cy};
  float ccwStart = 0.0f;
  float total = 360.0f;
  // Wraps any integer into 0 to 3, negatives included: -1 becomes 3 and 5 becomes 1. That keeps
  // the table lookups in range.
  const int origin = ((fillOrigin % 4) + 4) % 4;
  if (fillMethod == FillMethod::Radial90) {
    total = 90.0f;
    // The angle at which the quarter turn enters the rectangle from each corner,
    // counter-clockwise: from the bottom-left it runs from 0 to 90, from the top-left from 270 to
    // 360.
    static const float starts[4] = {0.0f, 270.0f, 180.0f, 90.0f};
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    centre = corners[origin];
    ccwStart = starts[origin];
  } else if (fillMethod == FillMethod::Radial180) {
    total = 180.0f;
    // The same idea from the middle of an edge: the bottom one sweeps from 0 to 180, and the right
    // one from 90 to 270.
    static const float starts[4] = {0.0f, 270.0f, 180.0f, 90.0f};
    const Vector2 middles[4] = {{cx, y0}, {x0, cy}, {cx, y1}, {x1, cy}};
    centre = middles[origin];
    ccwStart = starts[origin];
  } else {
    // Here the centre stays in the middle and the origin only picks the first direction, so Bottom
    // starts at 270.
    static const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    ccwStart = starts[origin];
  }
  float start = ccwStart;
  float dir = 1.0f;
  if (fillClockwise) {
    dir = -1.0f;
    // A clockwise sweep begins at the far end of the wedge: bottom-left Radial90 runs from 90 down
    // to 0. A full circle starts in the same direction either way.
    if (total < 360.0f) start = ccwStart + total;
  }
  const float filled = total * fill;
  const std::vector<Vector2> box = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Pieces of at most 90 degrees, so each wedge is the meet of two half-planes.
  for (float a = 0.0f; a < filled; a += 90.0f) {
    const float b = std::min(a + 90.0f, filled);
    const float t0 = start + dir * a;
    const float t1 = start + dir * b;
    // Clockwise pieces have t1 below t0. Sorting them lets the same two cuts serve both
    // directions: keep what is counter-clockwise of lo, then what is clockwise of hi.
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    std::vector<Vector2> poly = ClipHalfPlane(box, centre, Direction(lo), 1.0f);
    poly = ClipHalfPlane(poly, centre, Direction(hi), -1.0f);
    mesh.AddConvexPolygon(poly, rect, uv, color, texture);
  }
}

}  // namespace engine
