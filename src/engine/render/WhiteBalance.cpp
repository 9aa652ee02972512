/*
 * Reflects the base effect's fields first, then the white point and mode.
 */
#include "engine/render/WhiteBalance.h"

#include "engine/core/Reflect.h"

namespace engine {

void WhiteBalance::Reflect(Reflector& r) {
  ImageEffect::Reflect(r);
  r.Field("white", white);
  r.Field("mode", mode);
}

}  // namespace engine
