#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {

class GameObject;
class Image;

// Interface art drawn in code: anti-aliased shapes rendered into textures once and cached by
// their parameters, so panels can be drawn without image files. Shapes are white by default so an
// Image's colour tints them; rounded rectangles carry a nine-slice border and stretch to any size.
class UiArt final {
 public:
  enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

  struct RoundedRectStyle {
    int width = 64;
    int height = 64;
    float radius = 12.0f;
    Color fill = Color::white();
    // A vertical gradient from fill (top) to fillBottom; equal colours for none.
    Color fillBottom = Color::white();
    float borderWidth = 0.0f;
    Color border = Color::white();
  };

  [[nodiscard]] static std::shared_ptr<Sprite> RoundedRect(const RoundedRectStyle& style);
  [[nodiscard]] static std::shared_ptr<Sprite> RoundedRect(int width, int height, float radius,
                                                           const Color& fill = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> Circle(int diameter, const Color& fill = Color::white(),
                                                      float borderWidth = 0.0f,
                                                      const Color& border = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> Ring(int diameter, float thickness,
                                                    const Color& color = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> Star(int size, int points = 5, float innerRatio = 0.45f,
                                                    const Color& color = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> Arrow(int size, Direction direction,
                                                     const Color& color = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> CheckMark(int size, float thickness,
                                                         const Color& color = Color::white());
  // A gold coin with a rim and a raised star.
  [[nodiscard]] static std::shared_ptr<Sprite> Coin(int size);
  // A sliced rounded card with a vertical gradient from `top` to `bottom`, added to `go`.
  static Image* AddRoundedPanel(GameObject* go, const Color& top, const Color& bottom, float radius,
                                bool raycast = true);
  [[nodiscard]] static std::shared_ptr<Sprite> Lock(int size, const Color& color = Color::white());
  [[nodiscard]] static std::shared_ptr<Sprite> Crosshair(int size, float thickness, float gap,
                                                         const Color& color = Color::white());

  // Sprites made so far (each parameter set once).
  [[nodiscard]] static size_t cachedCount();
};

}  // namespace engine
