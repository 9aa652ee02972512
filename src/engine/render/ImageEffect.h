#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// A full-screen pass applied to the picture of the camera on the same object, while enabled, in
// component order. Skipped in low quality.
class ImageEffect : public Behaviour {
 protected:
  ImageEffect() = default;
};

}  // namespace engine
