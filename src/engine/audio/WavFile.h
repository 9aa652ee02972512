#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// 16-bit PCM, channels interleaved.
struct PcmData {
  int channels = 1;
  int frequency = 44100;
  std::vector<int16_t> samples;
  // Sample size in the file it came from (8 or 16); 8-bit files are widened.
  int sourceBits = 16;

  [[nodiscard]] int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

struct WavParseResult {
  bool ok = false;
  std::string error;  // why the bytes were refused, when !ok
  PcmData pcm;
};

// RIFF/WAVE files of 8- or 16-bit PCM, mono or stereo. Parsing is strict: a file that is cut
// short, mislabelled or inconsistent is refused with a reason, never half-read.
class WavFile final {
 public:
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  [[nodiscard]] static WavParseResult Parse(std::span<const uint8_t> bytes);
  // A canonical 16-bit PCM file (RIFF, fmt, data).
  [[nodiscard]] static std::vector<uint8_t> Encode(const PcmData& pcm);
  // Writes Encode(pcm) atomically (temporary file, flush to disk, rename).
  static bool Write(const std::string& path, const PcmData& pcm, std::string* error = nullptr);
};

}  // namespace engine
