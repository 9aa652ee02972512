#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays voices with OpenAL Soft. Each clip is uploaded once into a buffer that every voice of it
// shares; voices take sources from a pool, and when the device has none left a voice goes on
// virtually (it keeps time, silent) so the game sees the same playback as with sources to spare.
// A 2D voice (spatialBlend below 0.5) plays at the listener; a 3D one is placed in the world
// with inverse-distance fall-off between minDistance and maxDistance.
class OpenALBackend final : public AudioBackend {
 public:
  // Largest number of sources taken from the device.
  static constexpr int kMaxSources = 255;

  // The default output device (or the named one). Without a device — none installed, or the
  // name is unknown — it logs "Audio: no output device; running silent" and returns the null
  // backend, so the game runs on without sound.
  [[nodiscard]] static std::unique_ptr<AudioBackend> Create(const std::string& deviceName = {});
  // A device that mixes only when asked (RenderSamples), into stereo floats at `frequency`:
  // for tests and for recording the mix to a WAV file. Null when OpenAL lacks the loopback
  // extension. `maxSources` limits the pool (0: the device's own limit).
  [[nodiscard]] static std::unique_ptr<OpenALBackend> CreateLoopback(int frequency = 44100,
                                                                     int maxSources = 0);

  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  [[nodiscard]] std::string_view name() const override;
  VoiceId StartVoice(const AudioClip& clip, float startTime, const VoiceSettings& settings) override;
  void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  [[nodiscard]] VoiceState GetVoiceState(VoiceId voice) const override;
  [[nodiscard]] float GetVoiceTime(VoiceId voice) const override;
  void SetVoiceTime(VoiceId voice, float seconds) override;
  void SetListener(const ListenerSettings& listener) override;
  void Update(float deltaTime) override;

  // Loopback devices only: mixes `frames` stereo frames now and returns them interleaved.
  std::vector<float> RenderSamples(int frames);
  // Loopback devices only: from now on each Update mixes the frame's time and appends it to a
  // WAV file at `path`, finished by StopRecording (or when the backend goes).
  bool StartRecording(const std::string& path, std::string* error = nullptr);
  bool StopRecording(std::string* error = nullptr);
  // Loopback devices only: whether Update mixes the frame's time (on while recording).
  void SetRenderOnUpdate(bool render);

  [[nodiscard]] bool isLoopback() const;
  [[nodiscard]] int frequency() const;
  // Clips uploaded and kept.
  [[nodiscard]] size_t bufferCount() const;
  // Voices playing on a device source / without one.
  [[nodiscard]] int realVoiceCount() const;
  [[nodiscard]] int virtualVoiceCount() const;

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
