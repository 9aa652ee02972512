/*
 * Gives audio tests their inputs without stored files: MakeTone builds a sine clip in memory, and
 * ScratchDir owns a temporary folder that tests fill through Write and that goes when the object
 * does.
 */
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

// A sine tone as a clip: `seconds` long, mono 16-bit at `rate`.
inline std::unique_ptr<engine::AudioClip> MakeTone(const std::string& name, float seconds, int rate = 22050,
                                                   float hz = 440, int channels = 1) {
  engine::PcmData pcm;
  pcm.channels = channels;
  pcm.frequency = rate;
  // Rounds to the nearest frame, since a float product just under a whole number would otherwise
  // lose one; 0.1 s at 22050 gives 2205.
  const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
  for (int i = 0; i < frames; ++i) {
    const auto v =
        static_cast<int16_t>(std::lround(16000.0 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
    // Channels are interleaved, so each frame adds `channels` equal samples.
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(v);
  }
  return std::make_unique<engine::AudioClip>(name, std::move(pcm));
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "tw_audio_XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure path_ stays empty, which the destructor checks
    // before removing.
    if (mkdtemp(t.data())) path_ = t;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder from under its other owner.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};
