#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The backend of headless runs: no sound, but voices keep time as a device would — each frame
// advances them by the frame time × pitch, so a clip ends when it should — and every start is
// recorded, so tests can see what was played.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float startTime = 0;  // seconds into the clip
    float at = 0;         // unscaled game time of the start
  };
  struct Voice {
    std::string clip;
    double length = 0;
    double time = 0;  // double: a frame-by-frame sum of float steps must reach the length on time
    VoiceSettings settings;
  };

  [[nodiscard]] std::string_view name() const override { return "null"; }
  VoiceId StartVoice(const AudioClip& clip, float startTime, const VoiceSettings& settings) override;
  void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  [[nodiscard]] VoiceState GetVoiceState(VoiceId voice) const override;
  [[nodiscard]] float GetVoiceTime(VoiceId voice) const override;
  void SetVoiceTime(VoiceId voice, float seconds) override;
  void SetListener(const ListenerSettings& listener) override { listener_ = listener; }
  void Update(float deltaTime) override;

  [[nodiscard]] const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  [[nodiscard]] size_t voiceCount() const { return voices_.size(); }
  [[nodiscard]] const std::map<VoiceId, Voice>& voices() const { return voices_; }
  [[nodiscard]] const Voice* FindVoice(VoiceId voice) const;
  [[nodiscard]] const ListenerSettings& listener() const { return listener_; }

 private:
  std::map<VoiceId, Voice> voices_;
  std::vector<Played> played_;
  ListenerSettings listener_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
