#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Sets its canvas's scaleFactor from the screen size. With ScaleWithScreenSize and
// MatchWidthOrHeight the factor is 2^lerp(log2(w / refW), log2(h / refH), match): match 0 keeps
// the reference width on screen, 1 the reference height, 0.5 a geometric mean of the two.
class CanvasScaler final : public Behaviour {
 public:
  void OnEnable() override;
  void Reflect(Reflector& r) override;

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  [[nodiscard]] float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
