/*
 * Reflects the padding under side names: x is left, y bottom, z right, w top.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Reflect.h"

namespace engine {

void RectMask2D::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("padding.left", padding.x);
  r.Field("padding.bottom", padding.y);
  r.Field("padding.right", padding.z);
  r.Field("padding.top", padding.w);
}

}  // namespace engine
