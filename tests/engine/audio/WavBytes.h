/*
 * Assembles WAV files in memory by appending little-endian fields to one byte vector. Riff() must
 * come first because Close() patches bytes 4 to 7; chunks go in between in whatever order a test
 * wants. The appending methods return the object itself, so calls chain.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds WAV files byte by byte, so tests can make good files of each kind and broken ones.
struct WavBytes {
  std::vector<uint8_t> bytes;

  WavBytes& Tag(const char* t) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    return *this;
  }
  WavBytes& U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  WavBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  WavBytes& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  // The size field holds the body length without the pad byte: a 3-byte body states 3 yet takes 4
  // bytes.
  WavBytes& Chunk(const char* id, const std::vector<uint8_t>& body, bool pad = true) {
    Tag(id).U32(static_cast<uint32_t>(body.size())).Raw(body);
    if (pad && body.size() % 2) bytes.push_back(0);
    return *this;
  }
  // Opens a RIFF/WAVE file; Close() writes its size.
  static WavBytes Riff() {
    WavBytes w;
    w.Tag("RIFF").U32(0).Tag("WAVE");
    return w;
  }
  std::vector<uint8_t> Close() {
    // The RIFF size leaves out the tag and the size field itself, hence the 8; a 52-byte file
    // states 44.
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>((size >> (8 * i)) & 0xFF);
    return bytes;
  }

  static std::vector<uint8_t> Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    WavBytes f;
    // Bytes per frame: 2 channels of 16 bits give 4, so a rate of 44100 yields a byte rate of
    // 176400.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    f.U16(format).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    return f.bytes;
  }
  // A whole PCM file.
  static std::vector<uint8_t> Pcm(uint16_t channels, uint32_t rate, uint16_t bits,
                                  const std::vector<uint8_t>& data) {
    return Riff().Chunk("fmt ", Fmt(1, channels, rate, bits)).Chunk("data", data).Close();
  }
  // 16-bit little-endian samples.
  static std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
    WavBytes w;
    for (int16_t v : s) w.U16(static_cast<uint16_t>(v));
    return w.bytes;
  }
};
