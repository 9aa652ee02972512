#pragma once
#include "engine/math/Color.h"
#include "engine/render/ImageEffect.h"

namespace engine {

// Makes `white` the new white point. Simple mode divides each channel by white's; complex mode
// adapts in LMS cone space (von Kries), which keeps hues more natural.
class WhiteBalance final : public ImageEffect {
 public:
  enum class BalanceMode { Simple = 0, Complex = 1 };

  void Reflect(Reflector& r) override;

  Color white{0.5f, 0.5f, 0.5f, 1.0f};
  BalanceMode mode = BalanceMode::Complex;
};

}  // namespace engine
