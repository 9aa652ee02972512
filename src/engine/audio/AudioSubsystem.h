#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class NullAudioBackend;

// Connects the audio components to a backend: the null backend by default, OpenAL when the
// program sets one. At the start of each frame the backend advances by the unscaled frame time;
// after LateUpdate every source's settings and the listener's pose are sent to it.
class AudioSubsystem final : public Subsystem {
 public:
  // Where to hear from when no AudioListener is active (the main camera, say); false: nowhere.
  using ListenerFallback = std::function<bool(Vector3& position, Quaternion& rotation)>;

  AudioSubsystem();
  ~AudioSubsystem() override;

  // The current engine's audio subsystem, made on first use; null when no engine exists.
  [[nodiscard]] static AudioSubsystem* Current();
  [[nodiscard]] static AudioSubsystem* CurrentIfExists();

  // Replaces the backend; the sounds of the old one stop.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  // The backend as the null backend, or null when another is in use.
  [[nodiscard]] NullAudioBackend* nullBackend();
  // Changes whenever the backend does, so a source can tell that its voices belong to an old one.
  [[nodiscard]] uint64_t serial() const { return serial_; }
  void SetListenerFallback(ListenerFallback fallback) { listenerFallback_ = std::move(fallback); }

  void OnInput() override;
  void OnLateUpdateDone() override;

  // Engine side: the active components.
  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  [[nodiscard]] AudioListener* activeListener() const;
  [[nodiscard]] ListenerSettings CurrentListener() const;

 private:
  std::unique_ptr<AudioBackend> backend_;
  uint64_t serial_ = 0;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  ListenerFallback listenerFallback_;
  bool warnedListeners_ = false;
};

}  // namespace engine
