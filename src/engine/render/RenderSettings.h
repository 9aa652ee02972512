#pragma once
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

// Lighting and fog of the active scene. A scene builder sets them; they go back to the defaults
// when the active scene is replaced.
class RenderSettings final {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::Linear;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static inline float fogDensity = 0.01f;

  // Hemisphere ambient: sky from above, equator from the side, ground from below. Flat mode
  // uses ambientSkyColor everywhere.
  static inline AmbientMode ambientMode = AmbientMode::Trilight;
  static inline Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
  static inline Color ambientEquatorColor{0.45f, 0.47f, 0.45f, 1.0f};
  static inline Color ambientGroundColor{0.26f, 0.24f, 0.2f, 1.0f};
  static inline float ambientIntensity = 1.0f;

  // The sky gradient drawn by cameras that clear to the skybox: the horizon colour at and below
  // the horizon, blending to the top colour straight up.
  static inline Color skyTopColor{0.32f, 0.52f, 0.82f, 1.0f};
  static inline Color skyHorizonColor{0.78f, 0.86f, 0.93f, 1.0f};
  // Higher values keep the horizon colour in a thinner band.
  static inline float skyGradientExponent = 0.6f;

  static void ResetToDefaults();
};

}  // namespace engine
