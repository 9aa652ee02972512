/*
 * Adds the mask's one setting to its base's reflected fields.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Reflect.h"

namespace engine {

void Mask::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine
