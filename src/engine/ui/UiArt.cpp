/*
 * Turns shape parameters into anti-aliased sprites. The shape functions build a text key and a
 * lambda giving the signed distance and colour at a point, then hand both to Render, which returns
 * the cached sprite for a known key or samples the lambda at each pixel. Points are measured in
 * pixels from the texture centre, with y pointing up. A parameter that alters the picture must
 * also go into the key, or two different shapes would share one sprite.
 */
#include "engine/ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Texture2D.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Signed distance in pixels (negative inside) and the colour there.
struct Sample {
  float distance;
  Color color;
};
using Shape = std::function<Sample(float x, float y)>;

std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

// std::to_string writes six decimals, so a ring of 64 and 4 gets the key ring:64.000000:4.000000,
// and values that agree to six decimals share a sprite.
std::string Key(const char* kind, std::initializer_list<float> values) {
  std::string k = kind;
  for (float v : values) k += ":" + std::to_string(v);
  return k;
}

std::string ColorKey(const Color& c) { return Key("c", {c.r, c.g, c.b, c.a}); }

// Renders a shape centred in a w × h texture with one pixel of anti-aliasing.
std::shared_ptr<Sprite> Render(const std::string& key, int w, int h, const Shape& shape,
                               const Vector4& border = {}) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  w = std::clamp(w, 1, 2048);
  h = std::clamp(h, 1, 2048);
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->wrapMode = TextureWrapMode::Clamp;
  std::vector<Color> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f;
      const float py = static_cast<float>(y) + 0.5f - static_cast<float>(h) * 0.5f;
      const Sample s = shape(px, py);
      Color c = s.color;
      // Coverage falls from 1 to 0 over one pixel across the edge: a distance of -0.5 or less
      // keeps the full alpha, 0 gives half and 0.5 or more gives none.
      c.a *= Mathf::Clamp01(0.5f - s.distance);
      pixels[static_cast<size_t>(y) * w + x] = c;
    }
  }
  texture->SetPixels(pixels);
  texture->Apply();
  texture->SetName(key);
  auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                               Vector2(0.5f, 0.5f), 100.0f, border);
  sprite->SetName(key);
  cache[key] = sprite;
  return sprite;
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The absolute values fold the four quadrants into one. The first term measures outside the box
// that is left when r is taken off each side, the second is negative inside it. With hw = hh = 10
// and r = 3, the point (10, 0) gives 3 + 0 - 3 = 0 and the centre gives 0 - 7 - 3 = -10.
float RoundedBox(float x, float y, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  const float qx = std::fabs(x) - (hw - r);
  const float qy = std::fabs(y) - (hh - r);
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Box(float x, float y, float cx, float cy, float hw, float hh) {
  return RoundedBox(x - cx, y - cy, hw, hh, 0.0f);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float len2 = vx * vx + vy * vy;
  // t places the nearest point along the segment and is held to 0..1, so a point past an end
  // measures to that end. A segment of zero length uses t = 0 to avoid dividing by zero.
  const float t = len2 > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(px - (ax + vx * t), py - (ay + vy * t));
}

// Signed distance to a closed polygon (even-odd inside test).
float Polygon(float x, float y, const std::vector<Vector2>& pts) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, SegmentDistance(x, y, pts[j].x, pts[j].y, pts[i].x, pts[i].y));
    // Only an edge with one end above y and the other not can flip the state. This also skips
    // horizontal edges, so the division below never sees a zero height.
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

// Border band blended over the fill by distance.
Color FillWithBorder(float d, float borderWidth, const Color& fill, const Color& border) {
  if (borderWidth <= 0) return fill;
  // With borderWidth 2, d = -1 gives 0.5 - 1 = -0.5, cut to 0 for the border colour, and d = -3
  // gives 1.5, cut to 1 for the fill; the two mix around d = -2.
  const float t = Mathf::Clamp01(0.5f - (d + borderWidth));  // 1 inside the border's inner edge
  return Color::Lerp(border, fill, t);
}

}  // namespace

std::shared_ptr<Sprite> UiArt::RoundedRect(const RoundedRectStyle& s) {
  const std::string key =
      Key("rrect", {static_cast<float>(s.width), static_cast<float>(s.height), s.radius, s.borderWidth}) +
      ColorKey(s.fill) + ColorKey(s.fillBottom) + ColorKey(s.border);
  const float hw = static_cast<float>(s.width) * 0.5f, hh = static_cast<float>(s.height) * 0.5f;
  // The slice must hold the whole corner and border plus one pixel for the soft edge, so that
  // stretching leaves them alone: radius 12 without a border gives 13. The cap at the half extents
  // stops opposite slices from overlapping.
  const float slice = std::min({std::ceil(s.radius + s.borderWidth) + 1.0f, hw, hh});
  return Render(
      key, s.width, s.height,
      [=](float x, float y) {
        const float d = RoundedBox(x, y, hw, hh, s.radius);
        const float t = hh > 0 ? Mathf::Clamp01((y + hh) / (2 * hh)) : 1.0f;
        const Color fill = Color::Lerp(s.fillBottom, s.fill, t);
        return Sample{d, FillWithBorder(d, s.borderWidth, fill, s.border)};
      },
      Vector4(slice, slice, slice, slice));
}

std::shared_ptr<Sprite> UiArt::RoundedRect(int width, int height, float radius, const Color& fill) {
  RoundedRectStyle s;
  s.width = width;
  s.height = height;
  s.radius = radius;
  s.fill = s.fillBottom = fill;
  return RoundedRect(s);
}

std::shared_ptr<Sprite> UiArt::Circle(int diameter, const Color& fill, float borderWidth,
                                      const Color& border) {
  const std::string key =
      Key("circle", {static_cast<float>(diameter), borderWidth}) + ColorKey(fill) + ColorKey(border);
  const float r = static_cast<float>(diameter) * 0.5f - 0.5f;
  return Render(key, diameter, diameter, [=](float x, float y) {
    const float d = Length(x, y) - r;
    return Sample{d, FillWithBorder(d, borderWidth, fill, border)};
  });
}

std::shared_ptr<Sprite> UiArt::Ring(int diameter, float thickness, const Color& color) {
  const std::string key = Key("ring", {static_cast<float>(diameter), thickness}) + ColorKey(color);
  // r is the middle line of the band. Diameter 64 and thickness 4 give 32 - 2 - 0.5 = 29.5, so the
  // band reaches from 27.5 to 31.5.
  const float r = static_cast<float>(diameter) * 0.5f - thickness * 0.5f - 0.5f;
  return Render(key, diameter, diameter, [=](float x, float y) {
    return Sample{std::fabs(Length(x, y) - r) - thickness * 0.5f, color};
  });
}

std::shared_ptr<Sprite> UiArt::Star(int size, int points, float innerRatio, const Color& color) {
  // Clamped before the key is built, so requests for 2 and for 3 points share a sprite.
  points = std::clamp(points, 3, 64);
  const std::string key =
      Key("star", {static_cast<float>(size), static_cast<float>(points), innerRatio}) + ColorKey(color);
  const float outer = static_cast<float>(size) * 0.5f - 1.0f;
  const float inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Starting at a quarter turn puts the first tip straight up; with 5 points each step is 36
    // degrees, from tip to notch.
    const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    pts.emplace_back(std::cos(a) * r, std::sin(a) * r);
  }
  return Render(key, size, size, [=](float x, float y) { return Sample{Polygon(x, y, pts), color}; });
}

std::shared_ptr<Sprite> UiArt::Arrow(int size, Direction direction, const Color& color) {
  const std::string key =
      Key("arrow", {static_cast<float>(size), static_cast<float>(direction)}) + ColorKey(color);
  const float h = static_cast<float>(size) * 0.5f - 1.0f;
  // Pointing right: a head and a shaft.
  std::vector<Vector2> pts = {{h, 0},          {0.05f * h, 0.8f * h},  {0.05f * h, 0.3f * h}, {-h, 0.3f * h},
                              {-h, -0.3f * h}, {0.05f * h, -0.3f * h}, {0.05f * h, -0.8f * h}};
  for (auto& p : pts) {
    // The copy is needed because both coordinates of p are computed from the old ones. Up turns
    // the tip (h, 0) into (0, h), Down into (0, -h).
    const Vector2 q = p;
    switch (direction) {
      case Direction::Left:
        p = {-q.x, q.y};
        break;
      case Direction::Up:
        p = {-q.y, q.x};
        break;
      case Direction::Down:
        p = {q.y, -q.x};
        break;
      case Direction::Right:
        break;
    }
  }
  return Render(key, size, size, [=](float x, float y) { return Sample{Polygon(x, y, pts), color}; });
}

std::shared_ptr<Sprite> UiArt::CheckMark(int size, float thickness, const Color& color) {
  const std::string key = Key("check", {static_cast<float>(size), thickness}) + ColorKey(color);
  const float h = static_cast<float>(size) * 0.5f - thickness * 0.5f - 1.0f;
  return Render(key, size, size, [=](float x, float y) {
    // The smaller of two distances is the union of the shapes, and both strokes share the point
    // (-0.2h, -0.55h), so they join without a gap.
    const float d = std::min(SegmentDistance(x, y, -0.75f * h, 0.05f * h, -0.2f * h, -0.55f * h),
                             SegmentDistance(x, y, -0.2f * h, -0.55f * h, 0.8f * h, 0.65f * h));
    return Sample{d - thickness * 0.5f, color};
  });
}

std::shared_ptr<Sprite> UiArt::Coin(int size) {
  const std::string key = Key("coin", {static_cast<float>(size)});
  const float r = static_cast<float>(size) * 0.5f - 0.5f;
  const Color rim(0.78f, 0.52f, 0.08f, 1.0f);
  const Color faceTop(1.0f, 0.88f, 0.35f, 1.0f);
  const Color faceBottom(0.95f, 0.68f, 0.12f, 1.0f);
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / 5.0f;
    const float sr = (i % 2 == 0 ? 0.5f : 0.22f) * r;
    star.emplace_back(std::cos(a) * sr, std::sin(a) * sr);
  }
  const float rimWidth = std::max(1.0f, r * 0.14f);
  return Render(key, size, size, [=](float x, float y) {
    const float d = Length(x, y) - r;
    const float t = Mathf::Clamp01((y + r) / (2 * r));
    Color c = FillWithBorder(d, rimWidth, Color::Lerp(faceBottom, faceTop, t), rim);
    const float s = Polygon(x, y, star);
    // The star changes only the colour and leaves d alone, so the coin's outline stays that of the
    // disc.
    c = Color::Lerp(c, rim, Mathf::Clamp01(0.5f - s) * 0.85f);
    return Sample{d, c};
  });
}

std::shared_ptr<Sprite> UiArt::Lock(int size, const Color& color) {
  const std::string key = Key("lock", {static_cast<float>(size)}) + ColorKey(color);
  const float h = static_cast<float>(size) * 0.5f - 1.0f;
  return Render(key, size, size, [=](float x, float y) {
    // The body spans y from -0.85h to 0.25h. The shackle's centre sits on its top edge, and the
    // legs reach from 0.03h to 0.27h, overlapping both so that no gap shows.
    const float body = RoundedBox(x, y + 0.3f * h, 0.7f * h, 0.55f * h, 0.12f * h);
    // The shackle: the upper half of a ring standing on the body.
    const float ring = std::fabs(Length(x, y - 0.25f * h) - 0.45f * h) - 0.12f * h;
    const float shackle = std::max(ring, -(y - 0.25f * h));
    const float legs = std::min(Box(x, y, -0.45f * h, 0.15f * h, 0.12f * h, 0.12f * h),
                                Box(x, y, 0.45f * h, 0.15f * h, 0.12f * h, 0.12f * h));
    float d = std::min({body, shackle, legs});
    // A keyhole cut out of the body.
    const float hole =
        std::min(Length(x, y + 0.2f * h) - 0.13f * h, Box(x, y, 0.0f, -0.42f * h, 0.05f * h, 0.2f * h));
    // Negating a distance swaps inside and outside, so the larger of d and -hole keeps the shape
    // without the hole.
    d = std::max(d, -hole);
    return Sample{d, color};
  });
}

std::shared_ptr<Sprite> UiArt::Crosshair(int size, float thickness, float gap, const Color& color) {
  const std::string key = Key("cross", {static_cast<float>(size), thickness, gap}) + ColorKey(color);
  const float h = static_cast<float>(size) * 0.5f - 1.0f;
  const float t = thickness * 0.5f;
  return Render(key, size, size, [=](float x, float y) {
    // The arms run from gap to h: size 32 and gap 5 give h = 15, len = 5 and c = 10, so the right
    // arm covers x from 5 to 15.
    const float len = (h - gap) * 0.5f;
    const float c = gap + len;
    float d = std::min({Box(x, y, c, 0, len, t), Box(x, y, -c, 0, len, t), Box(x, y, 0, c, t, len),
                        Box(x, y, 0, -c, t, len)});
    d = std::min(d, Length(x, y) - std::max(1.0f, t));
    return Sample{d, color};
  });
}

size_t UiArt::cachedCount() { return Cache().size(); }

Image* UiArt::AddRoundedPanel(GameObject* go, const Color& top, const Color& bottom, float radius,
                              bool raycast) {
  RoundedRectStyle style;
  // The texture size is fixed and the sprite is sliced, so panels with equal colours and radius
  // share one sprite whatever their size on screen.
  style.width = 96;
  style.height = 96;
  style.radius = radius;
  style.fill = top;
  style.fillBottom = bottom;
  auto* image = go->AddComponent<Image>();
  image->SetSprite(RoundedRect(style));
  image->type = Image::Type::Sliced;
  image->raycastTarget = raycast;
  return image;
}

}  // namespace engine
