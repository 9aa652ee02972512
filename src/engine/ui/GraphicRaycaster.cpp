/*
 * Adds the raycaster's own setting to the fields Behaviour already reflects.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Reflect.h"

namespace engine {

void GraphicRaycaster::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("ignoreReversedGraphics", ignoreReversedGraphics);
}

}  // namespace engine
