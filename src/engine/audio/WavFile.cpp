/*
 * Converts between WAV file bytes and 16-bit samples in memory. Parse walks the RIFF chunks,
 * checks each chunk's size against the end the header announces before reading its body, and needs
 * one fmt chunk ahead of one data chunk. Encode builds a plain 16-bit PCM file, and Write stores
 * that under a temporary name before renaming it over the target. Failures of Parse and Write come
 * back as text saying what went wrong.
 */
#include "engine/audio/WavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format GUID of an extensible header (KSDATAFORMAT_SUBTYPE_PCM).
constexpr uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembles little-endian values byte by byte, so neither the host's byte order nor the pointer's
// alignment matters: 0x44 0xAC gives 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would run into
  // the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
// Chunk names come from the file and may hold any bytes, so unprintable ones become '?' in error
// messages.
std::string Printable(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
  return s;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

WavParseResult Fail(std::string why) {
  WavParseResult r;
  r.error = std::move(why);
  return r;
}

}  // namespace

WavParseResult WavFile::Parse(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12) return Fail("too short for a RIFF header");
  const uint8_t* b = bytes.data();
  if (!Tag(b, "RIFF")) return Fail("not a RIFF file");
  if (!Tag(b + 8, "WAVE")) return Fail("not a WAVE file");
  // The size field leaves out its own 4 bytes and the tag before it, hence the 8. The sum is
  // 64-bit so that a size near 4 GiB can not wrap around and pass the check below.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(U32(b + 4));
  if (riffEnd > bytes.size()) {
    return Fail(
        fmt::format("truncated: the header announces {} bytes, the file has {}", riffEnd, bytes.size()));
  }
  // Bytes after the RIFF chunk are not part of the file's data.
  const uint64_t end = riffEnd;

  bool haveFormat = false;
  bool haveData = false;
  uint16_t channels = 0, bits = 0, blockAlign = 0;
  uint32_t frequency = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;

  uint64_t pos = 12;
  // A header announcing less than 12 bytes ends before the first chunk; the loop is then skipped
  // and the missing fmt chunk is reported.
  while (pos < end) {
    if (end - pos < 8) return Fail("truncated chunk header");
    const uint8_t* h = b + pos;
    const uint32_t size = U32(h + 4);
    // Also 64-bit, since a 32-bit sum could wrap for a huge chunk size and slip past the bounds
    // check.
    const uint64_t bodyEnd = pos + 8 + size;
    if (bodyEnd > end) return Fail(fmt::format("truncated '{}' chunk", Printable(h)));
    const uint8_t* body = h + 8;
    // Chunks other than fmt and data match neither branch and are stepped over.
    if (Tag(h, "fmt ")) {
      if (haveFormat) return Fail("more than one fmt chunk");
      if (size < 16) return Fail("fmt chunk too short");
      const uint16_t format = U16(body);
      channels = U16(body + 2);
      frequency = U32(body + 4);
      const uint32_t byteRate = U32(body + 8);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (format == kFormatExtensible) {
        // The extension starts with its own length, which must cover 22 bytes: 16 + 2 + 22 = 40.
        // The sub-format GUID compared below fills bytes 24 to 39.
        if (size < 40 || U16(body + 16) < 22) return Fail("extensible fmt chunk too short");
        if (U16(body + 18) != bits) return Fail("extensible fmt: valid bits differ from the sample size");
        if (std::memcmp(body + 24, kPcmGuid, 16) != 0) return Fail("extensible fmt: not PCM");
      } else if (format != kFormatPcm) {
        return Fail(fmt::format("unsupported format {} (only PCM)", format));
      }
      if (channels != 1 && channels != 2) return Fail(fmt::format("unsupported channel count {}", channels));
      if (bits != 8 && bits != 16) return Fail(fmt::format("unsupported sample size {} bits", bits));
      if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        return Fail(fmt::format("unsupported sample rate {}", frequency));
      }
      // Stereo at 16 bits needs 2 * 16 / 8 = 4. As channels and bits were checked above, this also
      // guarantees a block of at least 1 byte, so the remainder taken for the data chunk can not
      // divide by zero.
      if (blockAlign != channels * bits / 8) return Fail("fmt block alignment does not match");
      if (byteRate != frequency * blockAlign) return Fail("fmt byte rate does not match");
      haveFormat = true;
    } else if (Tag(h, "data")) {
      // The order matters because the size check below needs the block alignment from fmt.
      if (!haveFormat) return Fail("data chunk before the fmt chunk");
      if (haveData) return Fail("more than one data chunk");
      if (size % blockAlign != 0) return Fail("data is not a whole number of sample frames");
      // Only the place is noted here; samples are converted after the walk, so a broken chunk
      // further on still rejects the whole file.
      data = body;
      dataSize = size;
      haveData = true;
    }
    // Chunks are padded to an even size; the pad of the last chunk may be missing.
    pos = bodyEnd + (size & 1u);
    if (pos > end) pos = end;
  }
  if (!haveFormat) return Fail("no fmt chunk");
  if (!haveData) return Fail("no data chunk");

  WavParseResult r;
  r.ok = true;
  r.pcm.channels = channels;
  r.pcm.frequency = static_cast<int>(frequency);
  r.pcm.sourceBits = bits;
  if (bits == 16) {
    // The size is a whole number of frames, so it is even here. An empty data chunk is accepted
    // and gives no samples.
    r.pcm.samples.resize(dataSize / 2);
    for (size_t i = 0; i < r.pcm.samples.size(); ++i)
      r.pcm.samples[i] = static_cast<int16_t>(U16(data + 2 * i));
  } else {
    // 8-bit samples are unsigned around 128.
    r.pcm.samples.resize(dataSize);
    // Scales to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = 0; i < dataSize; ++i)
      r.pcm.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
  }
  return r;
}

// Samples are written as 16-bit whatever sourceBits says, so a clip parsed from an 8-bit file
// comes out as a 16-bit one.
std::vector<uint8_t> WavFile::Encode(const PcmData& pcm) {
  const uint32_t channels = static_cast<uint32_t>(pcm.channels);
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The header takes 44 bytes, and the RIFF size leaves out the first 8 of them. Four samples make
  // 8 data bytes and a size of 44.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(pcm.frequency));
  // Byte rate and block alignment must agree with the rate and channel count, as Parse rejects a
  // file where they differ. Stereo at 44100 gives 176400 and 4.
  Put32(out, static_cast<uint32_t>(pcm.frequency) * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : pcm.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

bool WavFile::Write(const std::string& path, const PcmData& pcm, std::string* error) {
  const std::vector<uint8_t> bytes = Encode(pcm);
  // The temporary file sits beside the target, which normally keeps both on one file system, as
  // rename requires.
  const std::string tmp = path + ".tmp";
  auto fail = [&](const char* what) {
    if (error) *error = fmt::format("{} {}: {}", what, tmp, std::strerror(errno));
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the buffer, so each round continues from what is already done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted by a signal before anything was written; the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that the target's name is not given to data that has yet to
  // reach the disk. The result is kept until after close, so the descriptor is released even when
  // the flush fails.
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(tmp.c_str());
    return fail("cannot flush");
  }
  // Replaces an existing target in one step: a reader opening the path gets the old file or the
  // complete new one.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot rename");
  }
  return true;
}

}  // namespace engine
