/*
 * Keeps a light in the render world's list while it is enabled, passes its settings to a
 * Reflector, and picks lights of one type from that list.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
  if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Light::OnDisable() {
  if (RenderWorld* w = RenderWorld::Existing()) w->Remove(this);
}

void Light::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("type", type);
  r.Field("color", color);
  r.Field("intensity", intensity);
  r.Field("range", range);
  r.Field("spotAngle", spotAngle);
  r.Field("shadows", shadows);
  r.Field("cullingMask", cullingMask);
}

// Returns non-owning pointers; disabled lights are absent because OnDisable removed them, and
// without a render world the result is empty.
std::vector<Light*> Light::GetLights(LightType type) {
  std::vector<Light*> out;
  if (RenderWorld* w = RenderWorld::Existing()) {
    for (Light* l : w->lights()) {
      if (l->type == type) out.push_back(l);
    }
  }
  return out;
}

}  // namespace engine
