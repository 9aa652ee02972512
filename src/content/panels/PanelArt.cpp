/*
 * Draws the flags, icons and overlays of the panels from formulas instead of image files. A
 * painter maps a point to a colour, Render turns it into a sprite whose pixels are computed later,
 * and Cached keeps that sprite under a key so that repeated requests share it. Painters work in
 * their own units with y up, 3 by 2 for flags and -1 to 1 for icons. Within a painter the first
 * matching test wins, so the order of the tests is the layering, topmost shape first.
 */
#include "content/panels/PanelArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "engine/math/Color.h"
#include "engine/platform/Texture2D.h"

using engine::Color;

namespace content::panels {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A picture of w×h pixels whose colour at (x, y) (y up) in a frame of fw×fh units is `paint`,
// averaged over 4×4 samples per pixel. Transparent samples do not darken the edges. Drawing takes
// long (the cracked glass about a second), so it happens when the picture is first needed, or
// before that on the background baker; `paint` must only use what it captured by value.
std::shared_ptr<engine::Sprite> Render(int w, int h, float fw, float fh, std::function<Color(float, float)> paint,
                                       float ox = 0, float oy = 0) {
  // This runs after Render has returned, so the closure owns copies of the sizes and the painter
  // itself.
  auto draw = [w, h, fw, fh, ox, oy, paint = std::move(paint)] {
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    constexpr int kSub = 4;
    for (int py = 0; py < h; ++py) {
      for (int px = 0; px < w; ++px) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < kSub; ++sy) {
          for (int sx = 0; sx < kSub; ++sx) {
            // Samples sit at the centres of a 4 by 4 grid inside the pixel. For an icon (128
            // pixels over 2 units from -1) the first sample of pixel 0 is at -1 + 0.125 * 2 / 128,
            // about -0.998.
            const float x = ox + (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSub) * fw / static_cast<float>(w);
            const float y = oy + (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSub) * fh / static_cast<float>(h);
            const Color c = paint(x, y);
            // Colours are weighted by alpha. One opaque red sample among 15 clear ones gives r / a
            // = 1 and alpha 1/16, a faint but full red.
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
          }
        }
        const float n = kSub * kSub;
        // With no coverage at all the division by a is skipped and the pixel is clear.
        const Color out = a > 0 ? Color(r / a, g / a, b / a, a / n) : Color(0, 0, 0, 0);
        pixels[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] = engine::Color32(out);
      }
    }
    return pixels;
  };
  return engine::Sprite::Create(engine::Texture2D::Deferred(w, h, std::move(draw), /*bakeAhead=*/true));
}

bool Disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }

// The last argument is half the band's thickness: radius 0.3 with half 0.05 covers distances from
// 0.25 to 0.35.
bool Ring(float x, float y, float cx, float cy, float r, float half) {
  const float d = std::hypot(x - cx, y - cy);
  return std::fabs(d - r) < half;
}

// A regular star with `n` points, the first pointing at `rotation` radians clockwise from up.
bool Star(float x, float y, float cx, float cy, float R, float r, int n, float rotation = 0) {
  const float dx = x - cx, dy = y - cy;
  const float d = std::hypot(dx, dy);
  // Distance alone settles points beyond the tips and points near the centre; the edge test below
  // handles the rest.
  if (d > R) return false;
  if (d < r * 0.5f) return true;
  const float alpha = 2 * kPi / static_cast<float>(n);
  // The swapped atan2 arguments measure the angle clockwise from up.
  float theta = std::atan2(dx, dy) - rotation;
  // Folds the angle into the sector of one point. With 5 points a sector is 72 degrees, so 80
  // degrees becomes 8. The added 8 pi is a whole number of sectors and keeps fmod's input
  // positive, since fmod keeps the sign of its input.
  theta = std::fmod(theta + alpha * 0.5f + 8 * kPi, alpha) - alpha * 0.5f;
  // A point of the star is symmetric, so mirroring leaves a single edge to test.
  const float phi = std::fabs(theta);
  const float px = d * std::sin(phi), py = d * std::cos(phi);
  const float tx = 0, ty = R;
  // The edge runs from the tip at (0, R) to the inner corner, half a sector away at radius r.
  const float ix = r * std::sin(alpha / 2), iy = r * std::cos(alpha / 2);
  const float cross = (ix - tx) * (py - ty) - (iy - ty) * (px - tx);
  const float originCross = (ix - tx) * (0 - ty) - (iy - ty) * (0 - tx);
  // Inside means on the same side of that edge as the star's centre.
  return (cross > 0) == (originCross > 0);
}

// Measures the distance to the nearest point of the segment, found by projecting and clamping to
// its ends, which therefore come out round. The two ends must differ, because the squared length
// is a divisor.
bool Segment(float x, float y, float ax, float ay, float bx, float by, float half) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) < half;
}

Color C(float r, float g, float b) { return Color(r, g, b, 1); }
const Color kWhite = C(1, 1, 1);

// Three bands across (top to bottom) or along (left to right) a 3×2 frame, with weights.
Color Bands(float x, float y, bool vertical, const std::vector<std::pair<float, Color>>& bands) {
  // Weights are relative to their sum: 1, 2, 1 puts the borders at 0.25 and 0.75.
  float total = 0;
  for (auto& b : bands) total += b.first;
  const float t = vertical ? x / 3.0f : (2.0f - y) / 2.0f;
  float acc = 0;
  for (auto& b : bands) {
    acc += b.first / total;
    if (t < acc) return b.second;
  }
  // Rounding can leave the running sum just under 1, so the last band takes what remains. The list
  // must not be empty.
  return bands.back().second;
}

// The cross is centred at x = 1.1, left of the middle. The inner cross is tested first because it
// lies on the outer one, and an innerHalf of 0 turns it off. Half widths of 0.2 and 0.1 leave a
// border of 0.1 on each side.
Color NordicCross(float x, float y, Color field, Color outer, float outerHalf, Color inner = Color(0, 0, 0, 0),
                  float innerHalf = 0) {
  const float cx = 1.1f, cy = 1.0f;
  const bool onInner = innerHalf > 0 && (std::fabs(x - cx) < innerHalf || std::fabs(y - cy) < innerHalf);
  if (onInner) return inner;
  if (std::fabs(x - cx) < outerHalf || std::fabs(y - cy) < outerHalf) return outer;
  return field;
}

// Works from the top layer down: red cross, its white edge, the diagonals, then the blue field.
Color UnionFlag(float x, float y) {
  const Color blue = C(0.0f, 0.14f, 0.49f), red = C(0.78f, 0.06f, 0.18f);
  if (std::fabs(x - 1.5f) < 0.2f || std::fabs(y - 1.0f) < 0.2f) return red;
  if (std::fabs(x - 1.5f) < 0.33f || std::fabs(y - 1.0f) < 0.33f) return kWhite;
  // Diagonals: white, with red on one side of each (the counterchange).
  const float n = std::sqrt(13.0f);
  // Dividing by the diagonal's length, the root of 13, turns both expressions into signed
  // distances in flag units.
  const float d1 = (2 * x - 3 * y) / n;  // from (0,0) to (3,2)
  const float d2 = (2 * x + 3 * y - 6) / n;  // from (0,2) to (3,0)
  // The side that carries the red swaps between neighbouring quarters. At (0.5, 1.75), in the
  // upper left, d2 is about 0.07; that is positive and below 0.12, so the point is red.
  const bool upperLeftOrLowerRight = (x < 1.5f) == (y > 1.0f);
  if (std::fabs(d1) < 0.2f || std::fabs(d2) < 0.2f) {
    // Where the two diagonals overlap, the upright cross has already returned, so preferring d1
    // has no visible effect.
    const float d = std::fabs(d1) < 0.2f ? d1 : d2;
    const bool redSide = upperLeftOrLowerRight ? d > 0 : d < 0;
    if (redSide && std::fabs(d) < 0.12f && std::fabs(d) > 0.0f) return red;
    return kWhite;
  }
  return blue;
}

// A two-letter country code as one number, so a flag's painter finds its branch without comparing
// texts at every one of its samples.
constexpr int CodeKey(const char* code) {
  // "US" gives 0x5553. Going through unsigned char keeps a negative char from spreading its sign
  // into the high byte.
  return (static_cast<unsigned char>(code[0]) << 8) | static_cast<unsigned char>(code[1]);
}

// Gives the colour of one flag at a point in the 3 by 2 frame. Emblems are tested before the bands
// or field they lie on.
Color PaintFlag(int code, float x, float y) {
  const Color red = C(0.85f, 0.12f, 0.15f);
  if (code == CodeKey("US")) {
    // The canton is seven of the thirteen stripes high, so its lower edge is at about y = 0.92.
    const bool canton = x < 1.25f && y > 2.0f - 2.0f * 7.0f / 13.0f;
    if (canton) {
      // Splits the canton into 6 by 5 cells, and fx and fy are offsets from the centre of a cell,
      // where a white dot is drawn.
      const float gx = x / 1.25f * 6.0f, gy = (2.0f - y) / (14.0f / 13.0f) * 5.0f;
      const float fx = gx - std::floor(gx) - 0.5f, fy = gy - std::floor(gy) - 0.5f;
      if (fx * fx + fy * fy < 0.07f) return kWhite;
      return C(0.24f, 0.23f, 0.43f);
    }
    // Stripes count from the top: y = 1.9 falls in stripe 0, which is red, and y = 1.8 in stripe
    // 1, which is white.
    const int stripe = static_cast<int>((2.0f - y) / (2.0f / 13.0f));
    return stripe % 2 == 0 ? C(0.70f, 0.13f, 0.20f) : kWhite;
  }
  if (code == CodeKey("CN")) {
    const Color yellow = C(1, 0.87f, 0);
    if (Star(x, y, 0.5f, 1.5f, 0.3f, 0.12f, 5)) return yellow;
    const float sp[4][2] = {{1.0f, 1.8f}, {1.2f, 1.6f}, {1.2f, 1.3f}, {1.0f, 1.1f}};
    for (auto& p : sp) {
      // The rotation is the direction from the small star to the large one at (0.5, 1.5), so one
      // point aims at its centre.
      if (Star(x, y, p[0], p[1], 0.1f, 0.04f, 5, std::atan2(0.5f - p[0], 1.5f - p[1]))) return yellow;
    }
    return C(0.87f, 0.16f, 0.11f);
  }
  if (code == CodeKey("JP")) return Disc(x, y, 1.5f, 1.0f, 0.6f) ? C(0.74f, 0.0f, 0.18f) : kWhite;
  if (code == CodeKey("DE")) return Bands(x, y, false, {{1, C(0, 0, 0)}, {1, C(0.87f, 0, 0)}, {1, C(1, 0.81f, 0)}});
  if (code == CodeKey("FR")) return Bands(x, y, true, {{1, C(0, 0.14f, 0.58f)}, {1, kWhite}, {1, C(0.93f, 0.16f, 0.22f)}});
  if (code == CodeKey("IT")) return Bands(x, y, true, {{1, C(0, 0.57f, 0.27f)}, {1, kWhite}, {1, C(0.81f, 0.17f, 0.22f)}});
  if (code == CodeKey("GB")) return UnionFlag(x, y);
  if (code == CodeKey("RU")) return Bands(x, y, false, {{1, kWhite}, {1, C(0, 0.22f, 0.65f)}, {1, C(0.84f, 0.17f, 0.12f)}});
  if (code == CodeKey("BR")) {
    const Color blue = C(0, 0.15f, 0.46f);
    if (Disc(x, y, 1.5f, 1.0f, 0.5f)) {
      // The white band is part of a large ring centred below the disc, and being tested inside the
      // disc clips it to an arc.
      if (Ring(x, y, 1.5f, 0.2f, 0.99f, 0.045f)) return kWhite;
      return blue;
    }
    // A sum of scaled distances below 1 describes a rhombus, here 1.3 to each side and 0.85 up and
    // down.
    if (std::fabs(x - 1.5f) / 1.3f + std::fabs(y - 1.0f) / 0.85f < 1) return C(1, 0.87f, 0);
    return C(0, 0.61f, 0.23f);
  }
  if (code == CodeKey("IN")) {
    const Color navy = C(0, 0, 0.5f);
    if (Ring(x, y, 1.5f, 1.0f, 0.26f, 0.03f) || Disc(x, y, 1.5f, 1.0f, 0.06f)) return navy;
    if (Disc(x, y, 1.5f, 1.0f, 0.26f)) {
      const float a = std::atan2(x - 1.5f, y - 1.0f);
      // The sine of 12a is zero 24 times in a full turn, which gives 24 spokes.
      if (std::fabs(std::sin(12 * a)) < 0.12f) return navy;
    }
    return Bands(x, y, false, {{1, C(1, 0.6f, 0.2f)}, {1, kWhite}, {1, C(0.07f, 0.53f, 0.03f)}});
  }
  if (code == CodeKey("KR")) {
    const Color r = C(0.8f, 0.18f, 0.2f), b = C(0, 0.2f, 0.6f), k = C(0, 0, 0);
    // The disc is tilted along the flag's diagonal.
    const float ang = std::atan2(2.0f, 3.0f);
    const float dx = x - 1.5f, dy = y - 1.0f;
    // Turns the point into axes along and across the diagonal, so the disc can be painted as if it
    // lay level.
    const float u = dx * std::cos(ang) + dy * std::sin(ang), v = -dx * std::sin(ang) + dy * std::cos(ang);
    if (u * u + v * v < 0.25f) {
      // Two discs of half the radius shape the curved border: red bulges in at negative u, blue at
      // positive u, and the sign of v decides the rest.
      if (Disc(u, v, -0.25f, 0, 0.25f)) return r;
      if (Disc(u, v, 0.25f, 0, 0.25f)) return b;
      return v > 0 ? r : b;
    }
    // Trigram bars in the four corners, square to the diagonals.
    const float corners[4][2] = {{0.55f, 1.6f}, {2.45f, 1.6f}, {0.55f, 0.4f}, {2.45f, 0.4f}};
    for (auto& c : corners) {
      const float ex = x - c[0], ey = y - c[1];
      // A vector from the corner group towards the flag's centre, with the 3 to 2 slope of the
      // diagonals.
      const float dirx = (c[0] < 1.5f ? 1.0f : -1.0f) * 3, diry = (c[1] > 1 ? -1.0f : 1.0f) * 2;
      const float len = std::hypot(dirx, diry);
      const float along = (ex * dirx + ey * diry) / len, across = (-ex * diry + ey * dirx) / len;
      if (std::fabs(across) < 0.2f && std::fabs(along) < 0.2f) {
        // Cuts the 0.4 long square into three periods and paints the first 70 percent of each,
        // leaving gaps between the bars.
        const float band = std::fmod(along + 0.2f, 0.4f / 3.0f) / (0.4f / 3.0f);
        if (band < 0.7f) return k;
      }
    }
    return kWhite;
  }
  if (code == CodeKey("ES")) return Bands(x, y, false, {{1, C(0.78f, 0.04f, 0.19f)}, {2, C(1, 0.77f, 0)}, {1, C(0.78f, 0.04f, 0.19f)}});
  if (code == CodeKey("CA")) {
    const Color r = C(0.85f, 0.1f, 0.12f);
    if (x < 0.75f || x > 2.25f) return r;
    // The leaf is a star with eleven points, and the narrow strip below it is the stem.
    if (Star(x, y, 1.5f, 1.08f, 0.5f, 0.27f, 11)) return r;
    if (std::fabs(x - 1.5f) < 0.035f && y > 0.45f && y < 0.8f) return r;
    return kWhite;
  }
  if (code == CodeKey("MX")) {
    if (Disc(x, y, 1.5f, 1.0f, 0.26f)) {
      if (Ring(x, y, 1.5f, 1.0f, 0.22f, 0.03f)) return C(0.2f, 0.5f, 0.2f);
      return Disc(x, y, 1.5f, 1.05f, 0.13f) ? C(0.55f, 0.36f, 0.16f) : kWhite;
    }
    return Bands(x, y, true, {{1, C(0, 0.41f, 0.28f)}, {1, kWhite}, {1, C(0.81f, 0.07f, 0.15f)}});
  }
  if (code == CodeKey("AU")) {
    // The upper left quarter is scaled by two to the full frame, so (0.75, 1.5) there reads the
    // centre (1.5, 1) of the other flag.
    if (x < 1.5f && y > 1.0f) return UnionFlag(x * 2, (y - 1.0f) * 2);
    if (Star(x, y, 0.75f, 0.5f, 0.22f, 0.1f, 7)) return kWhite;
    const float sp[5][3] = {{2.25f, 1.65f, 0.11f}, {2.65f, 1.15f, 0.11f}, {2.25f, 0.35f, 0.11f}, {1.9f, 1.05f, 0.11f}, {2.4f, 0.85f, 0.06f}};
    for (auto& p : sp) {
      // The size also chooses the shape: the star of radius 0.06 gets five points, the larger ones
      // seven.
      if (Star(x, y, p[0], p[1], p[2], p[2] * 0.45f, p[2] < 0.1f ? 5 : 7)) return kWhite;
    }
    return C(0, 0.0f, 0.55f);
  }
  if (code == CodeKey("AR")) {
    if (Star(x, y, 1.5f, 1.0f, 0.24f, 0.16f, 16) ) return C(0.98f, 0.75f, 0.1f);
    const Color sky = C(0.45f, 0.67f, 0.86f);
    return Bands(x, y, false, {{1, sky}, {1, kWhite}, {1, sky}});
  }
  if (code == CodeKey("SE")) return NordicCross(x, y, C(0, 0.42f, 0.66f), C(1, 0.8f, 0), 0.16f);
  if (code == CodeKey("NO")) return NordicCross(x, y, C(0.73f, 0.05f, 0.18f), kWhite, 0.2f, C(0, 0.13f, 0.36f), 0.1f);
  if (code == CodeKey("DK")) return NordicCross(x, y, C(0.78f, 0.06f, 0.18f), kWhite, 0.15f);
  if (code == CodeKey("FI")) return NordicCross(x, y, kWhite, C(0, 0.21f, 0.5f), 0.18f);
  if (code == CodeKey("CH")) {
    const bool arm = (std::fabs(x - 1.5f) < 0.14f && std::fabs(y - 1) < 0.5f) || (std::fabs(y - 1) < 0.14f && std::fabs(x - 1.5f) < 0.5f);
    return arm ? kWhite : C(0.85f, 0, 0);
  }
  if (code == CodeKey("NL")) return Bands(x, y, false, {{1, C(0.68f, 0.11f, 0.16f)}, {1, kWhite}, {1, C(0.13f, 0.28f, 0.55f)}});
  if (code == CodeKey("BE")) return Bands(x, y, true, {{1, C(0, 0, 0)}, {1, C(0.99f, 0.85f, 0.13f)}, {1, C(0.94f, 0.2f, 0.25f)}});
  if (code == CodeKey("PL")) return Bands(x, y, false, {{1, kWhite}, {1, C(0.86f, 0.08f, 0.24f)}});
  if (code == CodeKey("UA")) return Bands(x, y, false, {{1, C(0, 0.34f, 0.72f)}, {1, C(1, 0.84f, 0)}});
  if (code == CodeKey("IE")) return Bands(x, y, true, {{1, C(0.09f, 0.61f, 0.38f)}, {1, kWhite}, {1, C(1, 0.53f, 0.24f)}});
  if (code == CodeKey("AT")) return Bands(x, y, false, {{1, C(0.93f, 0.16f, 0.22f)}, {1, kWhite}, {1, C(0.93f, 0.16f, 0.22f)}});
  if (code == CodeKey("TR")) {
    // A disc minus a smaller one shifted to the right leaves a crescent open to the right.
    if (Disc(x, y, 1.05f, 1.0f, 0.5f) && !Disc(x, y, 1.18f, 1.0f, 0.4f)) return kWhite;
    // A rotation of minus a quarter turn points the star's first tip left, towards the crescent.
    if (Star(x, y, 1.78f, 1.0f, 0.17f, 0.07f, 5, -kPi / 2)) return kWhite;
    return C(0.89f, 0.04f, 0.09f);
  }
  if (code == CodeKey("SA")) {
    // The script is a wavy line along a sine, broken wherever the second, slower sine drops to
    // -0.6 or below.
    const bool script = x > 0.7f && x < 2.3f && std::fabs(y - 1.3f - 0.12f * std::sin(14 * x)) < 0.045f &&
                        std::sin(5 * x) > -0.6f;
    const bool sword = Segment(x, y, 0.75f, 0.62f, 2.2f, 0.62f, 0.04f) || Segment(x, y, 2.05f, 0.55f, 2.05f, 0.72f, 0.03f);
    return script || sword ? kWhite : C(0, 0.42f, 0.21f);
  }
  if (code == CodeKey("EG")) {
    if (Disc(x, y, 1.5f, 1.0f, 0.2f) && std::fabs(y - 1.0f) < 0.3f) return C(0.75f, 0.6f, 0.2f);
    return Bands(x, y, false, {{1, C(0.81f, 0.07f, 0.15f)}, {1, kWhite}, {1, C(0, 0, 0)}});
  }
  if (code == CodeKey("ID")) return Bands(x, y, false, {{1, C(0.8f, 0, 0.07f)}, {1, kWhite}});
  if (code == CodeKey("NG")) return Bands(x, y, true, {{1, C(0, 0.53f, 0.32f)}, {1, kWhite}, {1, C(0, 0.53f, 0.32f)}});
  if (code == CodeKey("PT")) {
    if (Disc(x, y, 1.2f, 1.0f, 0.26f) && std::fabs(x - 1.2f) < 0.18f && y > 0.78f && y < 1.22f) {
      return std::fabs(x - 1.2f) < 0.11f && y > 0.86f && y < 1.16f ? kWhite : C(1, 0, 0);
    }
    if (Ring(x, y, 1.2f, 1.0f, 0.34f, 0.06f)) return C(1, 0.87f, 0);
    return x < 1.2f ? C(0, 0.4f, 0) : C(1, 0, 0);
  }
  if (code == CodeKey("GR")) {
    const Color blue = C(0.05f, 0.37f, 0.69f);
    const float unit = 2.0f / 9.0f;
    // The canton is a square five stripes on a side, and its cross has arms one stripe wide.
    if (x < 5 * unit && y > 2.0f - 5 * unit) {
      const bool cross = std::fabs(x - 2.5f * unit) < 0.5f * unit || std::fabs(y - (2.0f - 2.5f * unit)) < 0.5f * unit;
      return cross ? kWhite : blue;
    }
    const int stripe = static_cast<int>((2.0f - y) / unit);
    return stripe % 2 == 0 ? blue : kWhite;
  }
  if (code == CodeKey("VN")) return Star(x, y, 1.5f, 1.0f, 0.6f, 0.23f, 5) ? C(1, 1, 0) : C(0.85f, 0.15f, 0.11f);
  if (code == CodeKey("TH")) {
    return Bands(x, y, false, {{1, C(0.65f, 0.1f, 0.19f)}, {1, kWhite}, {2, C(0.18f, 0.16f, 0.29f)}, {1, kWhite}, {1, C(0.65f, 0.1f, 0.19f)}});
  }
  // A code without a branch above is painted plain red, so a country added to the list needs its
  // own branch.
  return red;
}

// Returns the sprite stored under the key, calling make only the first time. The map belongs to
// one instantiation, so each lambda passed in has its own. All icons go through the single lambda
// in Icon and share one map, so their keys must differ from each other.
template <class F>
std::shared_ptr<engine::Sprite> Cached(const std::string& key, F make) {
  // The object registry is touched first so that it outlives the pictures kept here at exit.
  static std::map<std::string, std::shared_ptr<engine::Sprite>> cache =
      ((void)engine::Object::LiveObjectCount(), std::map<std::string, std::shared_ptr<engine::Sprite>>{});
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto sprite = make();
  cache.emplace(key, sprite);
  return sprite;
}

// An icon of 128×128 pixels painted in a frame from (-1, -1) to (1, 1).
std::shared_ptr<engine::Sprite> Icon(const std::string& key, const std::function<Color(float, float)>& paint) {
  // Capturing by reference is enough here because Cached calls this at once, and Render takes its
  // own copy of the painter.
  return Cached(key, [&] { return Render(128, 128, 2, 2, paint, -1, -1); });
}

const Color kClear(0, 0, 0, 0);

}  // namespace

const std::vector<FlagInfo>& Countries() {
  // The position in this list is the index that Flag takes, so reordering it changes which flag an
  // index shows.
  static const std::vector<FlagInfo> kList = {
      {"US", "United States"}, {"CN", "China"},       {"JP", "Japan"},        {"DE", "Germany"},
      {"FR", "France"},        {"IT", "Italy"},       {"GB", "United Kingdom"}, {"RU", "Russia"},
      {"BR", "Brazil"},        {"IN", "India"},       {"KR", "South Korea"},  {"ES", "Spain"},
      {"CA", "Canada"},        {"MX", "Mexico"},      {"AU", "Australia"},    {"AR", "Argentina"},
      {"SE", "Sweden"},        {"NO", "Norway"},      {"DK", "Denmark"},      {"FI", "Finland"},
      {"CH", "Switzerland"},   {"NL", "Netherlands"}, {"BE", "Belgium"},      {"PL", "Poland"},
      {"UA", "Ukraine"},       {"IE", "Ireland"},     {"AT", "Austria"},      {"TR", "Turkey"},
      {"SA", "Saudi Arabia"},  {"EG", "Egypt"},       {"ID", "Indonesia"},    {"NG", "Nigeria"},
      {"PT", "Portugal"},      {"GR", "Greece"},      {"VN", "Vietnam"},      {"TH", "Thailand"},
  };
  return kList;
}

// An index past the end of the list returns null.
std::shared_ptr<engine::Sprite> Flag(size_t index) {
  if (index >= Countries().size()) return nullptr;
  const std::string code = Countries()[index].code;
  return Cached("flag-" + code, [&] {
    // The code becomes a number now, so the painter that runs later holds no pointer into the
    // local string.
    return Render(96, 64, 3, 2, [key = CodeKey(code.c_str())](float x, float y) { return PaintFlag(key, x, y); });
  });
}

std::shared_ptr<engine::Sprite> Wheel() {
  return Cached("wheel", [] {
    const Color segments[7] = {C(0.96f, 0.76f, 0.20f), C(0.20f, 0.55f, 0.34f), C(0.93f, 0.46f, 0.20f),
                               C(0.16f, 0.44f, 0.62f), C(0.85f, 0.26f, 0.26f), C(0.48f, 0.32f, 0.62f),
                               C(0.12f, 0.62f, 0.58f)};
    return Render(512, 512, 2, 2, [segments](float x, float y) {
      const float d = std::hypot(x, y);
      if (d > 1) return kClear;
      if (d > 0.9f) {
        // Rim with bulbs.
        const float a = std::atan2(x, y);
        // Folds the angle into 14 equal parts with a bulb in the middle of each, two per segment.
        // The first two sit about 12.9 and 38.6 degrees clockwise from up.
        const float bulb = std::fmod(a + 2 * kPi, 2 * kPi / 14.0f) - kPi / 14.0f;
        if (std::fabs(d - 0.95f) < 0.025f && std::fabs(bulb) * 0.95f < 0.025f) return C(1, 0.97f, 0.8f);
        return d > 0.985f ? C(0.45f, 0.26f, 0.05f) : C(0.80f, 0.52f, 0.10f);
      }
      if (d < 0.15f) return d < 0.09f ? C(0.98f, 0.95f, 0.86f) : C(0.80f, 0.52f, 0.10f);
      float deg = std::atan2(x, y) * 180.0f / kPi;  // clockwise from up
      if (deg < 0) deg += 360;
      // 51.42 is slightly less than 360 / 7, so an angle just under 360 divides to 7; the limit of
      // 6 keeps the index inside the array.
      const int k = std::min(6, static_cast<int>(deg / 51.42f));
      const float edge = std::min(std::fabs(deg - k * 51.42f), std::fabs((k + 1) * 51.42f - deg));
      // Angle times radius is a length, so the dividing lines keep one width from hub to rim.
      if (edge * kPi / 180.0f * d < 0.012f) return C(1, 0.97f, 0.88f);
      Color c = segments[k];
      // Darkens the segments towards the hub: about 0.87 of full brightness there and 0.985 at the
      // rim.
      const float shade = 0.85f + 0.15f * d;
      return C(c.r * shade, c.g * shade, c.b * shade);
    }, -1, -1);
  });
}

std::shared_ptr<engine::Sprite> CrackedGlass() {
  return Cached("crack", [] {
    return Render(640, 360, 16, 9, [](float x, float y) {
      const float cx = 9.2f, cy = 5.2f;
      const float dx = x - cx, dy = y - cy;
      const float d = std::hypot(dx, dy);
      const float a = std::atan2(dy, dx);
      if (d < 0.35f) return Color(1, 1, 1, 0.55f);
      for (int i = 0; i < 15; ++i) {
        // The rays are 24 degrees apart, each pushed aside by a sine of its index. That looks
        // irregular yet gives the same picture every time.
        const float ray = static_cast<float>(i) * 2 * kPi / 15.0f + 0.3f * std::sin(static_cast<float>(i) * 7.1f);
        const float wobble = 0.04f * std::sin(d * 3.0f + static_cast<float>(i));
        // Wraps the difference into the range from -pi to pi, so a ray is also found across the
        // jump in atan2. The 5 pi keeps fmod's input positive and cancels the pi taken off
        // afterwards.
        float diff = std::fmod(a - ray - wobble + 5 * kPi, 2 * kPi) - kPi;
        const float width = 0.035f + 0.02f / (1 + d);
        // Multiplying by d compares a length, so cracks do not widen outwards like wedges. Their
        // reach varies by index, from 3.5 to 8.5 units.
        if (std::fabs(diff) * d < width && d < 3.5f + 5.0f * std::fabs(std::sin(static_cast<float>(i) * 2.3f))) {
          return Color(1, 1, 1, 0.85f);
        }
      }
      for (float ring : {0.8f, 1.7f, 2.9f}) {
        // The rings waver slightly with the angle, and the second sine leaves gaps in them.
        if (std::fabs(d - ring - 0.05f * std::sin(a * 9)) < 0.03f && std::sin(a * 5 + ring * 3) > -0.3f) {
          return Color(1, 1, 1, 0.7f);
        }
      }
      return kClear;
    });
  });
}

std::shared_ptr<engine::Sprite> Vignette() {
  return Cached("vignette", [] {
    return Render(256, 144, 2, 2, [](float x, float y) {
      // Scaled so that the corners are at 1. Up to 0.45 the picture is clear; the middle of an
      // edge, at about 0.71, gets alpha 0.19 and a corner 0.85.
      const float d = std::hypot(x, y) / std::sqrt(2.0f);
      const float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
      return Color(0.55f, 0.02f, 0.02f, t * t * 0.85f);
    }, -1, -1);
  });
}

std::shared_ptr<engine::Sprite> Cartridge() {
  return Icon("cartridge", [](float x, float y) {
    const Color brass = C(0.90f, 0.70f, 0.30f), brassDark = C(0.66f, 0.47f, 0.16f), tip = C(0.80f, 0.46f, 0.26f);
    if (y > -0.95f && y < -0.82f && std::fabs(x) < 0.34f) return brassDark;
    // The narrow strip left of the middle is a highlight on the case.
    if (y >= -0.82f && y < 0.25f && std::fabs(x) < 0.27f) return std::fabs(x + 0.1f) < 0.06f ? C(1, 0.9f, 0.6f) : brass;
    // The upper half of an ellipse forms the bullet, as wide as the case and ending at y = 0.97.
    if (y >= 0.25f && x * x / (0.27f * 0.27f) + (y - 0.25f) * (y - 0.25f) / (0.72f * 0.72f) < 1) return tip;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> TrophyCup() {
  return Icon("trophy", [](float x, float y) {
    const Color gold = C(1.0f, 0.80f, 0.25f), dark = C(0.80f, 0.55f, 0.12f);
    // The lower half of an ellipse cut flat at y = 0.8, which reaches down to -0.1 where the stem
    // meets it.
    const bool bowl = y <= 0.8f && y > -0.1f && x * x / (0.55f * 0.55f) + (y - 0.8f) * (y - 0.8f) / (0.9f * 0.9f) < 1;
    if (bowl) return std::fabs(x + 0.2f) < 0.07f && y > 0.2f ? C(1, 0.95f, 0.7f) : gold;
    // Taking the absolute x draws both handles with one ring. The bowl was tested first, so it
    // covers their inner parts.
    if (Ring(std::fabs(x), y, 0.55f, 0.45f, 0.24f, 0.06f) && std::fabs(x) > 0.5f) return dark;
    if (std::fabs(x) < 0.1f && y > -0.5f && y <= -0.05f) return dark;
    if (std::fabs(x) < 0.42f && y > -0.78f && y <= -0.5f) return gold;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> Gear() {
  return Icon("gear", [](float x, float y) {
    const float d = std::hypot(x, y);
    if (d < 0.3f) return kClear;
    if (d < 0.68f) return kWhite;
    const float a = std::atan2(y, x);
    // The cosine of 8a peaks eight times in a turn, giving eight teeth; a higher threshold would
    // make them narrower.
    if (d < 0.92f && std::cos(8 * a) > 0.25f) return kWhite;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> ShopBag() {
  return Icon("bag", [](float x, float y) {
    // The sides lean outwards going down, from a half width of 0.62 at the top to about 0.69 at
    // the bottom.
    if (y > -0.85f && y < 0.3f && std::fabs(x) < 0.62f + 0.06f * (0.3f - y)) return kWhite;
    if (y >= 0.3f && Ring(x, y, 0, 0.3f, 0.33f, 0.08f)) return kWhite;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> Rifle() {
  return Icon("rifle", [](float x, float y) {
    // Raising the sampled point lowers the whole drawing by 0.05.
    y += 0.05f;
    if (x > -0.1f && x < 0.95f && y > 0.06f && y < 0.15f) return kWhite;
    if (x > -0.5f && x < 0.12f && y > -0.04f && y < 0.2f) return kWhite;
    if (x > -0.42f && x < 0.12f && y > 0.28f && y < 0.4f) return kWhite;
    if ((std::fabs(x + 0.3f) < 0.04f || std::fabs(x - 0.02f) < 0.04f) && y > 0.18f && y < 0.3f) return kWhite;
    if (x > -0.97f && x <= -0.5f) {
      // The stock's lower edge slopes from -0.05 at the body to about -0.31 at the butt.
      const float top = 0.14f, bottom = -0.05f - (-0.5f - x) * 0.55f;
      if (y < top && y > bottom) return kWhite;
    }
    if (x > -0.46f && x < -0.32f && y > -0.32f && y <= -0.04f) return kWhite;
    // Keeps only the lower part of a ring, below the body, as the trigger guard.
    if (Ring(x, y, -0.16f, -0.06f, 0.1f, 0.025f) && y < -0.04f) return kWhite;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> Gift() {
  return Icon("gift", [](float x, float y) {
    const Color box = C(0.86f, 0.24f, 0.22f), ribbon = C(1.0f, 0.80f, 0.25f);
    if (Ring(x, y, -0.24f, 0.62f, 0.17f, 0.06f) || Ring(x, y, 0.24f, 0.62f, 0.17f, 0.06f)) return ribbon;
    if (y > 0.22f && y < 0.45f && std::fabs(x) < 0.82f) return std::fabs(x) < 0.11f ? ribbon : C(0.95f, 0.32f, 0.28f);
    if (y > -0.82f && y <= 0.22f && std::fabs(x) < 0.7f) return std::fabs(x) < 0.11f ? ribbon : box;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> Eye() {
  return Icon("eye", [](float x, float y) {
    // Two discs shifted up and down overlap in a lens. Subtracting the thinner lens of the smaller
    // discs leaves the outline of the eye.
    const bool inLens = Disc(x, y, 0, -0.62f, 1.05f) && Disc(x, y, 0, 0.62f, 1.05f);
    const bool innerLens = Disc(x, y, 0, -0.72f, 0.95f) && Disc(x, y, 0, 0.72f, 0.95f);
    if (Disc(x, y, 0, 0, 0.3f)) return Disc(x, y, 0.1f, 0.1f, 0.08f) ? kClear : kWhite;
    if (inLens && !innerLens) return kWhite;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> VideoIcon() {
  return Icon("video", [](float x, float y) {
    const bool frame = std::fabs(x) < 0.9f && std::fabs(y) < 0.62f;
    const bool inner = std::fabs(x) < 0.76f && std::fabs(y) < 0.48f;
    // A triangle pointing right: its half height shrinks from about 0.32 at the left side to 0 at
    // x = 0.36.
    const bool play = x > -0.22f && x < 0.36f && std::fabs(y) < (0.36f - x) * 0.55f;
    if (play) return kWhite;
    if (frame && !inner) return kWhite;
    return kClear;
  });
}

std::shared_ptr<engine::Sprite> WarningSign() {
  return Icon("warning", [](float x, float y) {
    // A triangle with its tip at y = 0.9, widening by 0.58 to each side per unit down. The smaller
    // one inside it leaves a dark border between them.
    const bool outer = y > -0.8f && y < 0.9f - 0.0f && std::fabs(x) < (0.9f - y) * 0.58f;
    const bool inner = y > -0.66f && std::fabs(x) < (0.62f - y) * 0.58f;
    if (!outer) return kClear;
    if (!inner) return C(0.2f, 0.05f, 0.02f);
    if (std::fabs(x) < 0.08f && y > -0.2f && y < 0.4f) return C(0.2f, 0.05f, 0.02f);
    if (Disc(x, y, 0, -0.42f, 0.09f)) return C(0.2f, 0.05f, 0.02f);
    return C(1.0f, 0.78f, 0.16f);
  });
}

}  // namespace content::panels
