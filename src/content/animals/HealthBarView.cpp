/*
 * Copies an image's tint and fill to a quad after the frame's updates, writing only when a watched
 * value differs from the one last shown. The shown values start at -1, outside the normal range,
 * so the first pass writes.
 */
#include "content/animals/HealthBarView.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace content::animals {

void HealthBarView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("image", image);
  r.Field("quad", quad);
  r.Field("width", width);
  r.Field("filled", filled);
}

void HealthBarView::LateUpdate() {
  engine::Image* img = image.Get();
  engine::MeshRenderer* renderer = quad.Get();
  if (img == nullptr || renderer == nullptr) return;
  const engine::Color c = img->color;
  if (c.a != shownAlpha_ || c.r != shownRed_) {
    shownAlpha_ = c.a;
    shownRed_ = c.r;
    renderer->material()->SetColor(c);
  }
  if (filled && img->fillAmount() != shownFill_) {
    shownFill_ = img->fillAmount();
    engine::Transform* t = renderer->transform();
    engine::Vector3 p = t->localPosition();
    // The quad is centred and faces the camera, which sees +x on its left: shrink it towards +x.
    p.x = width * 0.5f * (1.0f - shownFill_);
    // With width 1 and fill 0.25, x is 0.375: the quad spans 0.25 to 0.5, its +x end fixed.
    t->SetLocalPosition(p);
    t->SetLocalScale(engine::Vector3(shownFill_ > 0 ? shownFill_ : 0.0001f, 1, 1));
  }
}

}  // namespace content::animals
