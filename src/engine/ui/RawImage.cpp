/*
 * Shows a texture referenced by handle, with two owners beside it that can keep it alive: keep_
 * for one given in shared form, renderOwner_ for a render texture. Sizing and drawing both read it
 * through texture(), which also brings the render owner up to date.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("texture", texture_);
  r.Field("uvRect.x", uvRect.x);
  r.Field("uvRect.y", uvRect.y);
  r.Field("uvRect.width", uvRect.width);
  r.Field("uvRect.height", uvRect.height);
}

void RawImage::SetTexture(Object* texture) {
  if (texture && !dynamic_cast<Texture2D*>(texture) && !dynamic_cast<RenderTexture*>(texture)) {
    Log::Warn("RawImage: '{}' is not a texture", texture->name());
    texture = nullptr;
  }
  texture_ = texture;
  // The previous shared texture is let go here, unless the same object is being set again.
  if (keep_.get() != texture) keep_.reset();
}

void RawImage::SetTexture(std::shared_ptr<Object> texture) {
  SetTexture(texture.get());
  // The raw overload clears an object of the wrong type, so ownership is taken only when the
  // texture was accepted.
  if (texture_.Get() == texture.get()) keep_ = std::move(texture);
}

Object* RawImage::texture() const {
  Object* t = texture_.Get();
  // A shared render texture (possibly adopted by a clone) stays alive while it is shown.
  if (auto* rt = dynamic_cast<RenderTexture*>(t)) renderOwner_.Sync(Handle<RenderTexture>(rt));
  return t;
}

Texture2D* RawImage::texture2D() const { return dynamic_cast<Texture2D*>(texture()); }
RenderTexture* RawImage::renderTexture() const { return dynamic_cast<RenderTexture*>(texture()); }

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float w = 0, h = 0;
  if (const Texture2D* t = texture2D()) {
    w = static_cast<float>(t->width());
    h = static_cast<float>(t->height());
  } else if (const RenderTexture* r = renderTexture()) {
    w = static_cast<float>(r->width());
    h = static_cast<float>(r->height());
  } else {
    return;
  }
  // With the anchors together, sizeDelta is the size itself: a 256 by 128 texture with
  // uvRect.width 0.5 and height 1 gives 128 by 128.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(w * uvRect.width, h * uvRect.height));
}

UiTexture RawImage::mainTexture() const {
  if (const Texture2D* t = texture2D()) return UiTexture::Of(t);
  if (const RenderTexture* r = renderTexture()) return UiTexture::Of(r);
  return {};
}

void RawImage::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float /*pixelsPerUnit*/) {
  mesh.AddRect(rect, drawColor(), mainTexture(), uvRect);
}

}  // namespace engine
