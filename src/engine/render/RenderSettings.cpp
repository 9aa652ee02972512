/*
 * Puts the shared fog, ambient and sky values back to their starting state.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

// These values repeat the initialisers in the class, so a default must be changed in both places.
void RenderSettings::ResetToDefaults() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogMode = FogMode::Linear;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  fogDensity = 0.01f;
  ambientMode = AmbientMode::Trilight;
  ambientSkyColor = {0.55f, 0.62f, 0.72f, 1.0f};
  ambientEquatorColor = {0.45f, 0.47f, 0.45f, 1.0f};
  ambientGroundColor = {0.26f, 0.24f, 0.2f, 1.0f};
  ambientIntensity = 1.0f;
  skyTopColor = {0.32f, 0.52f, 0.82f, 1.0f};
  skyHorizonColor = {0.78f, 0.86f, 0.93f, 1.0f};
  skyGradientExponent = 0.6f;
}

}  // namespace engine
