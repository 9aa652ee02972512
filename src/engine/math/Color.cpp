/*
 * Converts colours between RGB, HSV and the sRGB curve, and provides indexed access and clamped
 * blending. Both HSV directions divide the hue circle into six equal parts, so a hue written by
 * RGBToHSV can be passed straight back to HSVToRGB. The curve conversions delegate to Mathf
 * channel by channel and pass alpha through.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine {

float Color::operator[](int i) const {
  assert(i >= 0 && i < 4);
  return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
}

float& Color::operator[](int i) {
  assert(i >= 0 && i < 4);
  return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
}

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out(v, v, v, 1.0f);
  if (s == 0.0f) return hdr ? out : Color(Mathf::Clamp01(v), Mathf::Clamp01(v), Mathf::Clamp01(v), 1.0f);
  if (v == 0.0f) return black();
  // Repeat wraps the hue, so h = -0.25 acts as 0.75 and gives 4.5: sector 4, fraction 0.5.
  const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(h6));
  const float f = h6 - static_cast<float>(sector);
  sector %= 6;  // h == 1 lands on 6: the same as red
  // p is the lowest channel, q falls from v to p in odd sectors and t rises from p to v in even
  // ones. With h = 1/12 and s = v = 1, f is 0.5 and sector 0 gives (1, 0.5, 0).
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      out = {v, t, p};
      break;
    case 1:
      out = {q, v, p};
      break;
    case 2:
      out = {p, v, t};
      break;
    case 3:
      out = {p, q, v};
      break;
    case 4:
      out = {t, p, v};
      break;
    default:
      out = {v, p, q};
      break;
  }
  if (!hdr) out = {Mathf::Clamp01(out.r), Mathf::Clamp01(out.g), Mathf::Clamp01(out.b), 1.0f};
  return out;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float maxC = rgb.maxColorComponent();
  const float minC = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
  const float delta = maxC - minC;
  v = maxC;
  // Black and greys have no hue, and leaving here keeps zero out of the divisions below.
  if (maxC <= 0.0f || delta <= 0.0f) {
    h = 0.0f;
    s = 0.0f;
    return;
  }
  s = delta / maxC;
  float hue;
  if (rgb.r >= maxC) {
    hue = (rgb.g - rgb.b) / delta;
  } else if (rgb.g >= maxC) {
    hue = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    hue = 4.0f + (rgb.r - rgb.g) / delta;
  }
  hue /= 6.0f;
  // Hues just below red come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about 0.917.
  if (hue < 0.0f) hue += 1.0f;
  // Adding 1 to a tiny negative hue can round to exactly 1, which is folded to 0.
  h = hue >= 1.0f ? 0.0f : hue;
}

Color Color::gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

}  // namespace engine
