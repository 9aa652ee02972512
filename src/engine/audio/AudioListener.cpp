/*
 * Registers listeners with the audio subsystem while they are enabled, and keeps the process-wide
 * master volume within its range.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSubsystem.h"

namespace engine {

void AudioListener::SetVolume(float value) {
  // std::clamp would let NaN through, so it becomes silence first.
  volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void AudioListener::ResetGlobals() {
  volume_ = 1;
  pause_ = false;
}

void AudioListener::OnEnable() {
  if (AudioSubsystem* s = AudioSubsystem::Current()) s->AddListener(this);
}

void AudioListener::OnDisable() {
  if (AudioSubsystem* s = AudioSubsystem::CurrentIfExists()) s->RemoveListener(this);
}

}  // namespace engine
