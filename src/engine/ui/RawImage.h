#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;
class Texture2D;

// Any texture drawn in the rectangle: a Texture2D or a RenderTexture (a camera's output), with
// uvRect choosing the part shown.
class RawImage final : public Graphic {
 public:
  void Reflect(Reflector& r) override;

  // A Texture2D or RenderTexture (anything else clears it, with a warning). The raw-pointer form
  // only references the texture; a RenderTexture made shared is also kept alive, and so is any
  // texture given in shared form.
  void SetTexture(Object* texture);
  void SetTexture(std::shared_ptr<Object> texture);
  [[nodiscard]] Object* texture() const;
  [[nodiscard]] Texture2D* texture2D() const;
  [[nodiscard]] RenderTexture* renderTexture() const;

  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void SetNativeSize() override;
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  [[nodiscard]] UiTexture mainTexture() const override;

 private:
  Handle<Object> texture_;
  std::shared_ptr<Object> keep_;
  AssetOwner<RenderTexture> renderOwner_;
};

}  // namespace engine
