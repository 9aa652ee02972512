#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a plain colour without one) drawn in the rectangle.
//  - Simple: stretched over the rectangle (or fitted inside it with preserveAspect).
//  - Sliced: the sprite's nine-slice border keeps its size, the middle stretches.
//  - Tiled: repeated at its natural size from the bottom-left corner.
//  - Filled: only fillAmount (clamped to [0, 1]) of it, cut horizontally, vertically or radially
//    around a corner (90°), an edge's middle (180°) or the centre (360°), from fillOrigin, clockwise
//    or not.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin values by method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  void Reflect(Reflector& r) override;

  [[nodiscard]] Sprite* sprite() const { return spriteOwner_.Sync(sprite_); }
  void SetSprite(Sprite* sprite);
  void SetSprite(const std::shared_ptr<Sprite>& sprite) { SetSprite(sprite.get()); }
  // Drawn instead of `sprite` while set (the sprite-swap transition uses it).
  [[nodiscard]] Sprite* overrideSprite() const { return overrideOwner_.Sync(overrideSprite_); }
  void SetOverrideSprite(Sprite* sprite);
  // The sprite drawn: overrideSprite, else sprite.
  [[nodiscard]] Sprite* activeSprite() const;

  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1.0f;

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Natural size in canvas units: the sprite's pixels (at 100 pixels per unit, one pixel per unit).
  // Sliced and tiled images need at least their borders.
  [[nodiscard]] float minWidth() const override;
  [[nodiscard]] float minHeight() const override;
  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;
  void SetNativeSize() override;

  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  [[nodiscard]] UiTexture mainTexture() const override;

 private:
  void AddSimple(UiMesh& mesh, const Rect& rect, const Color& color) const;
  void AddSliced(UiMesh& mesh, const Rect& rect, const Color& color) const;
  void AddTiled(UiMesh& mesh, const Rect& rect, const Color& color) const;
  void AddFilled(UiMesh& mesh, const Rect& rect, const Color& color) const;
  [[nodiscard]] Rect FittedRect(const Rect& rect) const;
  [[nodiscard]] float SpriteUnitsPerPixel() const;

  Handle<Sprite> sprite_;
  AssetOwner<Sprite> spriteOwner_;
  Handle<Sprite> overrideSprite_;
  AssetOwner<Sprite> overrideOwner_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
