#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/Material.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of everything an interface draws: a colour, whether it catches pointer events
// (raycastTarget), an optional material (its "_Color" tints the graphic), and a second tint that
// selectables cross-fade (the colour-tint transition) without touching `color`.
//
// One graphic per object. It draws while it is enabled on an active object under a canvas; the
// canvas pass asks it for its quads every frame (OnPopulateMesh), so changes show at once.
class Graphic : public MonoBehaviour, public UiNodePart {
 public:
  void Awake() override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::Graphic; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }
  void Reflect(Reflector& r) override;

  Color color = Color::white();
  bool raycastTarget = true;

  [[nodiscard]] Material* material() const { return materialOwner_.Sync(material_); }
  void SetMaterial(Material* m) {
    material_ = m;
    materialOwner_.Sync(material_);
  }

  [[nodiscard]] RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object.
  [[nodiscard]] Canvas* canvas() const;
  // Pixels per canvas unit of the root canvas (text is rasterised at this scale).
  [[nodiscard]] float pixelsPerUnit() const;

  // The cross-faded tint, now.
  [[nodiscard]] Color tintColor() const;
  // Fades the tint to `target` over `duration` seconds (unscaled time when ignoreTimeScale).
  // Without useAlpha the tint's alpha is kept.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // The colour the graphic draws with before canvas-group alpha: color × tint × material colour.
  [[nodiscard]] Color drawColor() const;

  // Its quads in local space for its current rectangle; `pixelsPerUnit` is pixels per canvas unit.
  virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit);
  // Whether a point in local space hits the graphic (its rectangle by default).
  [[nodiscard]] virtual bool Raycast(const Vector2& localPoint, const Rect& rect) const;
  // What a plain quad of this graphic samples.
  [[nodiscard]] virtual UiTexture mainTexture() const { return {}; }
  // Sizes the rectangle to the graphic's natural size (images: the sprite's pixels).
  virtual void SetNativeSize() {}

  // Builds the mesh for this rectangle (the RectTransform's), with the object's mesh effects applied
  // (the canvas pass says whether the object has any, sparing the search).
  void BuildMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit, bool withEffects = true);

 private:
  [[nodiscard]] float Now(bool unscaled) const;

  Handle<Material> material_;
  AssetOwner<Material> materialOwner_;
  Color tintFrom_ = Color::white();
  Color tintTo_ = Color::white();
  float tintStart_ = 0.0f;
  float tintDuration_ = 0.0f;
  bool tintUnscaled_ = true;
};

// Changes a graphic's quads after it has made them (shadows, outlines). On the same object.
class BaseMeshEffect : public MonoBehaviour, public UiNodePart {
 public:
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::MeshEffect; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace engine
