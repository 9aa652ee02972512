#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// Streams 16-bit PCM to a WAV file as it is produced. The file appears under its name only when
// it is closed complete (written to a temporary file, flushed to disk, renamed).
class WavRecorder final {
 public:
  WavRecorder() = default;
  ~WavRecorder();
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  bool Open(const std::string& path, int channels, int frequency, std::string* error = nullptr);
  // Interleaved samples in -1..1 (clipped).
  void Append(const float* samples, size_t count);
  // Finishes the file; false (and why) when it could not be completed.
  bool Close(std::string* error = nullptr);
  [[nodiscard]] bool isOpen() const { return file_ != nullptr; }
  [[nodiscard]] uint64_t framesWritten() const { return channels_ > 0 ? dataBytes_ / (2u * channels_) : 0; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tmpPath_;
  int channels_ = 0;
  uint64_t dataBytes_ = 0;
  bool full_ = false;
  bool failed_ = false;
};

}  // namespace engine
