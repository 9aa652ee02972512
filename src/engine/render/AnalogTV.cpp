/*
 * Hands the base effect's fields and then the television settings to a Reflector, pairing each
 * member with a name string, so the Reflector can reach them by name.
 */
#include "engine/render/AnalogTV.h"

#include "engine/core/Reflect.h"

namespace engine {

void AnalogTV::Reflect(Reflector& r) {
  ImageEffect::Reflect(r);
  r.Field("convertToGrayscale", convertToGrayscale);
  r.Field("noiseIntensity", noiseIntensity);
  r.Field("scanlinesIntensity", scanlinesIntensity);
  r.Field("scanlinesCount", scanlinesCount);
  r.Field("scanlinesOffset", scanlinesOffset);
  r.Field("verticalScanlines", verticalScanlines);
  r.Field("distortion", distortion);
  r.Field("cubicDistortion", cubicDistortion);
  r.Field("scale", scale);
}

}  // namespace engine
