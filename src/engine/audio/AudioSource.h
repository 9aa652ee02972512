#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioSubsystem;

// Plays a clip, and one-shots over it, through the audio backend. Changes to volume, pitch,
// loop, mute and position reach the playing sound at the end of the frame. Playback time
// follows unscaled time: the game's time scale does not slow sounds down.
class AudioSource final : public Behaviour {
 public:
  ~AudioSource() override;

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  // Plays `clip` from the start (or from the time set while stopped); restarts it if playing.
  void Play();
  // Plays another clip over whatever this source plays, at volume × volumeScale, without loop.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip or a one-shot sounds (false while paused).
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the clip; setting it while stopped picks where the next Play starts.
  [[nodiscard]] float time() const;
  void SetTime(float seconds);

  Handle<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate; 0 and below hold the sound
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays whenever the source becomes active and enabled
  float spatialBlend = 0;   // 0: 2D at the listener; 1: 3D at this transform
  float minDistance = 1;
  float maxDistance = 500;

  // Engine side: sends the current settings to the voices and forgets those that ended.
  void Sync(AudioSubsystem& audio);

 private:
  struct OneShot {
    VoiceId voice = 0;
    float volumeScale = 1;
  };

  [[nodiscard]] VoiceSettings SettingsFor(float volumeScale) const;
  // The backend, if the voices this source holds were started on it; else forgets them.
  [[nodiscard]] AudioBackend* Backend() const;

  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
  uint64_t voiceSerial_ = 0;  // the AudioSubsystem backend the voices belong to
  bool paused_ = false;
  float startTime_ = 0;
};

}  // namespace engine
