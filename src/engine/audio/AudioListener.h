#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Where the player hears from: sounds are placed relative to this component's transform. One
// should be active; with several, the one enabled last is used. The master volume and the
// global pause are process-wide, as the engine has them.
class AudioListener final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Master volume, 0..1, applied on top of every source.
  [[nodiscard]] static float volume() { return volume_; }
  static void SetVolume(float value);
  // While set, every voice holds its place and time.
  [[nodiscard]] static bool pause() { return pause_; }
  static void SetPause(bool value) { pause_ = value; }
  // Back to full volume, not paused (tests start from there).
  static void ResetGlobals();

 private:
  static inline float volume_ = 1;
  static inline bool pause_ = false;
};

}  // namespace engine
