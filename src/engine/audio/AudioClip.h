#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/Object.h"

namespace engine {

// A sound asset: 16-bit PCM samples, mono or stereo, at a sample rate. Immutable once made, so a
// backend can upload it once and share the upload between every source that plays it. A clip
// loaded from a file is checked in full when it is loaded but keeps only its format and length;
// its samples are read again when something first asks for them (most clips of a run are never
// played, and a backend keeps its own copy of those that are).
class AudioClip final : public Object {
 public:
  AudioClip(std::string name, PcmData pcm);

  // From WAV file bytes; null (and `error` says why) when the bytes are not a supported WAV.
  [[nodiscard]] static std::unique_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                                          std::string* error = nullptr);
  // The clip of a resource path ("Audio/GetBullet" reads assets/Audio/GetBullet.wav), loaded once
  // and kept for the run; null, with an error line in the log, when it is missing or unreadable.
  [[nodiscard]] static AudioClip* Load(const std::string& resourcePath);
  // Frees every cached clip (handles to them turn null); tests use it.
  static void ClearCache();
  [[nodiscard]] static size_t cacheSize();

  [[nodiscard]] int channels() const { return pcm_.channels; }
  [[nodiscard]] int frequency() const { return pcm_.frequency; }
  // Sample frames (one sample per channel).
  [[nodiscard]] int samples() const { return frames_; }
  // Seconds at pitch 1.
  [[nodiscard]] float length() const {
    return pcm_.frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(pcm_.frequency) : 0;
  }
  [[nodiscard]] const std::vector<int16_t>& data() const { return pcm().samples; }
  [[nodiscard]] const PcmData& pcm() const {
    if (!file_.empty()) ReadSamples();
    return pcm_;
  }
  // Whether the samples are in memory (memory reports; asking does not read them).
  [[nodiscard]] bool samplesLoaded() const { return file_.empty(); }

 private:
  // Reads the samples from `file_` (once). A file that changed or went since the clip was
  // loaded gives silence of the clip's length, so what was said about the clip stays true.
  void ReadSamples() const;

  mutable PcmData pcm_;
  int frames_ = 0;
  mutable std::string file_;  // where the samples still are; empty once they are in memory
};

}  // namespace engine
