#pragma once
#include "engine/render/ImageEffect.h"

namespace engine {

// An old-television look: barrel distortion, animated noise, scan lines, optional grey scale.
class AnalogTV final : public ImageEffect {
 public:
  void Reflect(Reflector& r) override;

  bool convertToGrayscale = true;
  float noiseIntensity = 0.5f;      // 0..1
  float scanlinesIntensity = 2.0f;  // 0..2
  float scanlinesCount = 768.0f;    // lines over the picture height
  float scanlinesOffset = 0.0f;
  bool verticalScanlines = false;
  float distortion = 0.2f;       // barrel (+) or pincushion (-)
  float cubicDistortion = 0.6f;  // the same with the cube of the radius
  float scale = 0.8f;            // zoom after distortion, to hide the curved edges
};

}  // namespace engine
