#pragma once

namespace engine {

// Easing curves, as the tweening library names them. t runs over [0, 1]; the Back and Elastic
// curves overshoot that range on purpose.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The overshoot of the Back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for t in [0, 1] (t outside that range is clamped).
[[nodiscard]] float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
