#pragma once
#include <cstdint>

namespace engine {

// The frame clock as game code sees it. The engine writes it at the start of every frame
// (and around fixed steps); everything else only reads it.
class Time final {
 public:
  [[nodiscard]] static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  [[nodiscard]] static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  [[nodiscard]] static float time() { return inFixedStep_ ? fixedTime_ : time_; }
  [[nodiscard]] static float fixedTime() { return fixedTime_; }
  [[nodiscard]] static float unscaledTime() { return unscaledTime_; }
  [[nodiscard]] static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
  [[nodiscard]] static double realtimeSinceStartupAsDouble() { return realtime_; }
  [[nodiscard]] static float timeScale() { return timeScale_; }
  [[nodiscard]] static float fixedDeltaTime() { return fixedDeltaTime_; }
  // The most game time (deltaTime) one frame may take; unscaled time is not capped.
  [[nodiscard]] static float maximumDeltaTime() { return maximumDeltaTime_; }
  [[nodiscard]] static int frameCount() { return frameCount_; }
  [[nodiscard]] static bool inFixedTimeStep() { return inFixedStep_; }

  // Negative scales are clamped to 0, as the engine refuses them.
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0001f ? step : 0.0001f; }
  static void SetMaximumDeltaTime(float max) { maximumDeltaTime_ = max > 0.0001f ? max : 0.0001f; }

  // Engine side.
  static void Reset();
  static void BeginFrame(double realtime, float unscaledDelta);
  static void BeginFixedStep();
  static void EndFixedStep();

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float time_ = 0;
  static inline float fixedTime_ = 0;
  static inline float unscaledTime_ = 0;
  static inline double realtime_ = 0;
  static inline float timeScale_ = 1;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 0.3333333f;
  static inline int frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
