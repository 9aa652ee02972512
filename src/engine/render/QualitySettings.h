#pragma once
#include <string>
#include <vector>

namespace engine {

// The quality level (0 = lowest) and the low-quality switch that the game's frame-rate monitor
// flips. Low quality, or a level of 1 or below, makes the renderer draw fewer particles, skip
// the camera image effects and render the 3D view at a lower resolution.
class QualitySettings final {
 public:
  [[nodiscard]] static const std::vector<std::string>& names();
  [[nodiscard]] static int GetQualityLevel() { return level_; }
  // Clamped to the known levels.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static void IncreaseLevel();
  static void DecreaseLevel();

  [[nodiscard]] static bool lowQuality() { return lowQuality_; }
  static void SetLowQuality(bool low) { lowQuality_ = low; }

  // What the renderer does with the settings above.
  [[nodiscard]] static bool reducedRendering() { return lowQuality_ || level_ <= 1; }
  // Two thirds: the upscale to the screen then repeats every other pixel evenly.
  [[nodiscard]] static float renderScale() { return reducedRendering() ? 2.0f / 3.0f : 1.0f; }
  // Share of particles drawn (the simulation itself is never thinned).
  [[nodiscard]] static float particleFraction() { return reducedRendering() ? 0.5f : 1.0f; }
  [[nodiscard]] static bool imageEffectsEnabled() { return !reducedRendering(); }

  static void ResetForTesting();

 private:
  static inline int level_ = 3;
  static inline bool lowQuality_ = false;
};

}  // namespace engine
