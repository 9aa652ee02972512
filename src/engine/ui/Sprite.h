#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

// A rectangle of a texture for interface images: pixel rectangle, pivot, nine-slice border
// (left, bottom, right, top, in pixels) and pixels per unit. Sprites are shared assets: make them
// with Create (or UiArt / Load, which cache them); images hold them by handle and keep them alive.
class Sprite final : public Object, public std::enable_shared_from_this<Sprite> {
 public:
  Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
         const Vector4& border);

  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                      const Vector2& pivot = Vector2(0.5f, 0.5f),
                                                      float pixelsPerUnit = 100.0f,
                                                      const Vector4& border = Vector4(0, 0, 0, 0));
  // The whole texture as one sprite.
  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
  // An image file under the assets folder ("Textures/Coin" finds Textures/Coin.png or .jpg),
  // loaded once and cached by path; null (and an error logged) when it is missing or unreadable.
  [[nodiscard]] static std::shared_ptr<Sprite> Load(const std::string& path);
  // Forgets the cache of Load (the sprites live on while something holds them).
  static void ClearLoadCache();

  [[nodiscard]] Texture2D* texture() const { return texture_.get(); }
  [[nodiscard]] const std::shared_ptr<Texture2D>& sharedTexture() const { return texture_; }
  [[nodiscard]] const Rect& rect() const { return rect_; }
  // Normalised (0..1 of the rect).
  [[nodiscard]] const Vector2& pivot() const { return pivot_; }
  [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }
  [[nodiscard]] const Vector4& border() const { return border_; }
  [[nodiscard]] bool hasBorder() const {
    return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
  }
  // The rect in normalised texture coordinates (row 0 at the bottom, as textures have it).
  [[nodiscard]] Rect uvRect() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace engine
