/*
 * Computes the scale factor that Canvas::scaleFactor asks for, from the screen size and the chosen
 * mode. Nothing is stored, so a changed field counts from the next query on.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::OnEnable() {
  if (Canvas* c = GetComponent<Canvas>()) c->UpdateRootRect();
}

void CanvasScaler::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("uiScaleMode", uiScaleMode);
  r.Field("scaleFactor", scaleFactor);
  r.Field("referenceResolution", referenceResolution);
  r.Field("screenMatchMode", screenMatchMode);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  const float refW = referenceResolution.x;
  const float refH = referenceResolution.y;
  // Written as negated comparisons so that NaN is caught along with zero and negative sizes,
  // before the divisions and logarithms.
  if (!(refW > 0) || !(refH > 0) || !(w > 0) || !(h > 0)) return 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(w / refW, h / refH);
    case ScreenMatchMode::Shrink:
      return std::max(w / refW, h / refH);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // For 1600 x 600 against 800 x 600 the logarithms are 1 and 0, so a match of 0.5 gives
      // 2^0.5, about 1.41. Expand would give 1 and Shrink 2.
      const float logW = std::log2(w / refW);
      const float logH = std::log2(h / refH);
      return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
    }
  }
}

}  // namespace engine
