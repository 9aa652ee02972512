/*
 * Streams float samples into a temporary WAV file as 16-bit PCM. Open writes a header with empty
 * sizes, Append adds data and counts its bytes, and Close patches the sizes and renames the file.
 * Write errors are remembered in failed_ and reported by Close.
 */
#include "engine/backend/al/WavRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// RIFF sizes are 32-bit.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - 36;

// Writes little-endian, as RIFF requires: 0x12345678 becomes 78 56 34 12.
void Put32At(std::FILE* f, long at, uint32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
  std::fseek(f, at, SEEK_SET);
  std::fwrite(b, 1, 4, f);
}

}  // namespace

WavRecorder::~WavRecorder() {
  if (file_) Close();
}

bool WavRecorder::Open(const std::string& path, int channels, int frequency, std::string* error) {
  if (file_) Close();
  path_ = path;
  tmpPath_ = path + ".tmp";
  channels_ = channels;
  dataBytes_ = 0;
  full_ = failed_ = false;
  file_ = std::fopen(tmpPath_.c_str(), "wb");
  if (!file_) {
    if (error) *error = "cannot create " + tmpPath_ + ": " + std::strerror(errno);
    return false;
  }
  // The header of an empty file; the sizes are filled in on Close.
  PcmData empty;
  empty.channels = channels;
  empty.frequency = frequency;
  const std::vector<uint8_t> header = WavFile::Encode(empty);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
  return true;
}

void WavRecorder::Append(const float* samples, size_t count) {
  if (!file_ || failed_ || full_) return;
  // A block that would overflow the size field is dropped whole, and full_ refuses later ones.
  if (dataBytes_ + 2 * count > kMaxData) {
    full_ = true;
    Log::Warn("Audio: recording {} reached the largest WAV size; the rest is not recorded", path_);
    return;
  }
  std::vector<uint8_t> bytes(2 * count);
  for (size_t i = 0; i < count; ++i) {
    const float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    // 0.5 becomes 16384 and -1 becomes -32767.
    const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
    bytes[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  dataBytes_ += bytes.size();
}

bool WavRecorder::Close(std::string* error) {
  if (!file_) return false;
  // The RIFF size counts 36 header bytes plus data: 400 bytes give 436.
  Put32At(file_, 4, static_cast<uint32_t>(36 + dataBytes_));
  Put32At(file_, 40, static_cast<uint32_t>(dataBytes_));
  bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
  // fclose comes first so it runs even after a failure.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok && std::rename(tmpPath_.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) {
    if (error) *error = "cannot write " + path_ + ": " + std::strerror(errno);
    std::remove(tmpPath_.c_str());
  }
  return ok;
}

}  // namespace engine
