/*
 * Checks the WAV reader and writer against files built in memory. Two parameterised suites feed
 * tables of cases to WavFile::Parse: one compares the decoded header values and samples, the other
 * expects a refusal whose message contains a given phrase. Two plain tests follow, one cutting a
 * valid file at each shorter length and one sending samples through Encode, Write and Parse. The
 * parameterised test bodies know nothing of single cases, so a new format or fault normally needs
 * just a new row.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/WavBytes.h"
#include "engine/audio/WavFile.h"

using namespace engine;

namespace {

struct GoodCase {
  const char* name;
  std::vector<uint8_t> file;
  // A frame is one sample for each channel, so the four samples of "stereo16" count as 2 frames.
  // sourceBits is the sample size in the file, which stays 8 for 8-bit input although the decoded
  // samples are 16-bit.
  int channels, frequency, frames, sourceBits;
  std::vector<int16_t> firstSamples;
};

class WavGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavGoodTest, Parses) {
  const GoodCase& c = GetParam();
  const WavParseResult r = WavFile::Parse(c.file);
  // Stops the test here on a refusal, so the checks below don't bury the parser's own message
  // under mismatches.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.pcm.channels, c.channels);
  EXPECT_EQ(r.pcm.frequency, c.frequency);
  EXPECT_EQ(r.pcm.frames(), c.frames);
  EXPECT_EQ(r.pcm.sourceBits, c.sourceBits);
  // Guards the indexing in the loop below. Only a prefix is compared; surplus samples have to show
  // up in the frame count above.
  ASSERT_GE(r.pcm.samples.size(), c.firstSamples.size());
  for (size_t i = 0; i < c.firstSamples.size(); ++i) EXPECT_EQ(r.pcm.samples[i], c.firstSamples[i]) << i;
}

// Builds a 40-byte fmt body: the 16 common bytes, then the 2-byte cbSize and the 22 bytes it
// counts (2 for valid bits, 4 for the mask, 16 for the raw block). Changing one of these parts
// means changing cbSize too.
std::vector<uint8_t> Extensible() {
  WavBytes f;
  f.Raw(WavBytes::Fmt(0xFFFE, 2, 48000, 16)).U16(22).U16(16).U32(3);  // cbSize, valid bits, channel mask
  f.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return WavBytes::Riff().Chunk("fmt ", f.bytes).Chunk("data", WavBytes::Samples16({5, -5})).Close();
}

// The expected value of an 8-bit sample is (byte - 128) * 256: 0xFF gives 127 * 256 = 32512, 0x00
// gives -32768 and 0x81 gives 256.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavGoodTest,
    ::testing::Values(
        GoodCase{"mono16", WavBytes::Pcm(1, 22050, 16, WavBytes::Samples16({0, 1000, -32768, 32767})), 1, 22050, 4, 16,
                 {0, 1000, -32768, 32767}},
        GoodCase{"stereo16", WavBytes::Pcm(2, 44100, 16, WavBytes::Samples16({1, -1, 2, -2})), 2, 44100, 2, 16,
                 {1, -1, 2, -2}},
        // 8-bit samples are unsigned around 128 and widen to 16 bits.
        GoodCase{"mono8", WavBytes::Pcm(1, 8000, 8, {0x80, 0xFF, 0x00, 0x81}), 1, 8000, 4, 8, {0, 32512, -32768, 256}},
        GoodCase{"stereo8", WavBytes::Pcm(2, 11025, 8, {0x80, 0x00, 0xC0, 0x40}), 2, 11025, 2, 8,
                 {0, -32768, 16384, -16384}},
        GoodCase{"extensible", Extensible(), 2, 48000, 1, 16, {5, -5}},
        // An odd-sized chunk before the data is followed by a pad byte.
        GoodCase{"odd chunk padded",
                 WavBytes::Riff()
                     .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
                     .Chunk("LIST", {1, 2, 3})
                     .Chunk("data", WavBytes::Samples16({7, 8}))
                     .Close(),
                 1, 8000, 2, 16, {7, 8}},
        // Odd 8-bit data as the last chunk, with its pad byte and without.
        GoodCase{"odd data padded",
                 WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 8)).Chunk("data", {0x80, 0x81, 0x82}).Close(), 1,
                 8000, 3, 8, {0, 256, 512}},
        GoodCase{"odd data unpadded",
                 WavBytes::Riff()
                     .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 8))
                     .Chunk("data", {0x80, 0x81, 0x82}, false)
                     .Close(),
                 1, 8000, 3, 8, {0, 256, 512}},
        // Chunks after the data and bytes after the RIFF chunk are not read as samples.
        GoodCase{"trailing chunk and junk",
                 [] {
                   auto f = WavBytes::Riff()
                                .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
                                .Chunk("data", WavBytes::Samples16({3}))
                                .Chunk("cue ", {0, 0, 0, 0})
                                .Close();
                   // Added after Close(), so the RIFF size doesn't count these three bytes and
                   // they lie outside the RIFF chunk.
                   f.insert(f.end(), {9, 9, 9});
                   return f;
                 }(),
                 1, 8000, 1, 16, {3}},
        GoodCase{"empty data", WavBytes::Pcm(1, 8000, 16, {}), 1, 8000, 0, 16, {}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest takes only letters, digits and underscores in parameter names, so "odd data
      // padded" becomes odd_data_padded. Case names must still differ after this. The cast matters
      // because isalnum is undefined for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

struct BadCase {
  const char* name;
  std::vector<uint8_t> file;
  // A phrase that must occur somewhere in the parser's message; the full wording is free to
  // differ.
  const char* error;
};

class WavBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavBadTest, IsRefusedWithAReason) {
  const WavParseResult r = WavFile::Parse(GetParam().file);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Takes the file by value, so kGood itself is never altered. `at` must lie inside the file, as
// there is no range check.
std::vector<uint8_t> WithByte(std::vector<uint8_t> f, size_t at, uint8_t v) {
  f[at] = v;
  return f;
}
// The 52-byte base for the patched cases, which rely on its offsets: 0 "RIFF", 8 "WAVE", 28 byte
// rate, 32 block alignment, 44 first sample. The true alignment is 2 and the true byte rate 16000,
// so writing 4 or 1 over their low bytes makes them disagree with the other fields.
const std::vector<uint8_t> kGood = WavBytes::Pcm(1, 8000, 16, WavBytes::Samples16({1, 2, 3, 4}));

// Rows that end in Close() carry a correct RIFF size, so the refusal has to come from the fault
// inside. In "partial frame", 6 data bytes at 4 bytes a frame make one and a half frames.
INSTANTIATE_TEST_SUITE_P(
    Broken, WavBadTest,
    ::testing::Values(
        BadCase{"empty", {}, "too short"}, BadCase{"wrong magic", WithByte(kGood, 0, 'X'), "not a RIFF"},
        BadCase{"not wave", WithByte(kGood, 8, 'A'), "not a WAVE"},
        BadCase{"riff size past end", std::vector<uint8_t>(kGood.begin(), kGood.end() - 2), "truncated"},
        BadCase{
            "data size past chunk end",
            WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16)).Tag("data").U32(100).U16(1).Close(),
            "truncated 'data' chunk"},
        BadCase{"half a chunk header",
                WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16)).Raw({'d', 'a'}).Close(),
                "truncated chunk header"},
        BadCase{"short fmt", WavBytes::Riff().Chunk("fmt ", {1, 0, 1, 0}).Close(), "fmt chunk too short"},
        BadCase{
            "float samples",
            WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(3, 1, 8000, 32)).Chunk("data", {0, 0, 0, 0}).Close(),
            "unsupported format 3"},
        BadCase{"24-bit", WavBytes::Pcm(1, 8000, 24, {0, 0, 0}), "unsupported sample size 24"},
        BadCase{"three channels", WavBytes::Pcm(3, 8000, 16, {0, 0, 0, 0, 0, 0}),
                "unsupported channel count 3"},
        BadCase{"no rate", WavBytes::Pcm(1, 0, 16, {0, 0}), "unsupported sample rate 0"},
        BadCase{"block align lies", WithByte(kGood, 32, 4), "block alignment"},
        BadCase{"byte rate lies", WithByte(kGood, 28, 1), "byte rate"},
        BadCase{"data before fmt",
                WavBytes::Riff().Chunk("data", {0, 0}).Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16)).Close(),
                "before the fmt"},
        BadCase{"no data", WavBytes::Riff().Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16)).Close(),
                "no data chunk"},
        BadCase{"no fmt", WavBytes::Riff().Chunk("LIST", {1, 2}).Close(), "no fmt chunk"},
        BadCase{"partial frame", WavBytes::Pcm(2, 8000, 16, {1, 0, 2, 0, 3, 0}),
                "whole number of sample frames"},
        BadCase{"two data chunks",
                WavBytes::Riff()
                    .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
                    .Chunk("data", {0, 0})
                    .Chunk("data", {0, 0})
                    .Close(),
                "more than one data"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// The file is 68 bytes long: 12 for the RIFF header, 24 for fmt, 12 for LIST with its pad byte and
// 20 for data. The odd LIST body puts a pad byte among the places where a cut can fall.
TEST(WavFileTest, EveryCutShortCopyOfAGoodFileIsRefused) {
  const std::vector<uint8_t> file = WavBytes::Riff()
                                        .Chunk("fmt ", WavBytes::Fmt(1, 2, 8000, 16))
                                        .Chunk("LIST", {1, 2, 3})
                                        .Chunk("data", WavBytes::Samples16({1, 2, 3, 4, 5, 6}))
                                        .Close();
  // Without this, a file refused for some other reason would let the loop below pass while proving
  // nothing.
  ASSERT_TRUE(WavFile::Parse(file).ok);
  // Runs from the empty file up to one byte short; the full length is left out because it has to
  // parse.
  for (size_t n = 0; n < file.size(); ++n) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
    EXPECT_FALSE(WavFile::Parse(cut).ok) << "cut at " << n;
  }
}

TEST(WavFileTest, EncodeAndWriteRoundTrip) {
  PcmData pcm;
  pcm.channels = 2;
  pcm.frequency = 32000;
  // Three stereo frames that include both ends of the 16-bit range, so clipping or a sign error
  // would show.
  pcm.samples = {0, 1, -1, 32767, -32768, 12345};
  const WavParseResult back = WavFile::Parse(WavFile::Encode(pcm));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.pcm.samples, pcm.samples);
  EXPECT_EQ(back.pcm.channels, 2);
  EXPECT_EQ(back.pcm.frequency, 32000);

  // A writable array, because mkdtemp replaces the X's in place.
  char dirTemplate[] = "/tmp/tw_wav_XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  const std::string path = (dir / "out.wav").string();
  std::string error;
  ASSERT_TRUE(WavFile::Write(path, pcm, &error)) << error;
  // No file under the target's name plus ".tmp" may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(WavFile::Parse(bytes).pcm.samples, pcm.samples);
  // The parent folder doesn't exist, so Write has to return false and leave a message in `error`.
  EXPECT_FALSE(WavFile::Write((dir / "missing" / "x.wav").string(), pcm, &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
