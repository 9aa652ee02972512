#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

// One sound being played by a backend. 0 is no voice.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// What a source asks of one of its voices; sent when the voice starts and once per frame after.
struct VoiceSettings {
  float gain = 1;  // volume × one-shot scale, 0 when muted; the listener's volume is applied on top
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  float spatialBlend = 0;  // 0: heard as-is at the listener; 1: placed at `position` in the world
  Vector3 position;
  float minDistance = 1;
  float maxDistance = 500;
};

struct ListenerSettings {
  Vector3 position;
  Quaternion rotation;
  float volume = 1;     // master volume
  bool paused = false;  // every voice holds while set
};

// Plays voices for the audio front end. A voice ends by itself when its clip ends (unless it
// loops) and its id is then forgotten; ids are never reused. Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;

  // Starts `clip` at `startTime` seconds into it; 0 when it cannot be played at all.
  virtual VoiceId StartVoice(const AudioClip& clip, float startTime, const VoiceSettings& settings) = 0;
  virtual void UpdateVoice(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  // Stopped for a voice that ended, was stopped or never existed.
  [[nodiscard]] virtual VoiceState GetVoiceState(VoiceId voice) const = 0;
  // Seconds into the clip.
  [[nodiscard]] virtual float GetVoiceTime(VoiceId voice) const = 0;
  virtual void SetVoiceTime(VoiceId voice, float seconds) = 0;

  virtual void SetListener(const ListenerSettings& listener) = 0;
  // Once per frame, at its start, with the unscaled time since the last frame: advances or polls
  // playback and retires the voices that ended.
  virtual void Update(float deltaTime) = 0;
};

}  // namespace engine
