// Sound files are read from the assets folder and from downloaded content: any bytes must give a
// clip or a reason, and a clip that was read must survive writing and reading back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "wav_fuzz: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const engine::WavParseResult parsed = engine::WavFile::Parse(bytes);

  std::string error;
  auto clip = engine::AudioClip::FromWav(bytes, "fuzz", &error);
  if (parsed.ok != (clip != nullptr)) Fail("the clip and the parser disagree");
  if (!parsed.ok) {
    if (parsed.error.empty() || error != parsed.error) Fail("a refused file without its reason");
    return 0;
  }

  const engine::PcmData& pcm = parsed.pcm;
  if (pcm.channels != 1 && pcm.channels != 2) Fail("channel count outside 1..2");
  if (pcm.frequency < engine::WavFile::kMinFrequency || pcm.frequency > engine::WavFile::kMaxFrequency)
    Fail("sample rate outside the supported range");
  if (pcm.sourceBits != 8 && pcm.sourceBits != 16) Fail("sample size neither 8 nor 16 bits");
  if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0) Fail("a partial sample frame");
  // Never more samples than the file has bytes for.
  if (pcm.samples.size() * static_cast<size_t>(pcm.sourceBits / 8) > size) Fail("more samples than bytes");
  if (clip->channels() != pcm.channels || clip->frequency() != pcm.frequency ||
      clip->data() != pcm.samples || clip->samples() != pcm.frames() || !(clip->length() >= 0))
    Fail("the clip differs from the parsed file");

  const std::vector<uint8_t> encoded = engine::WavFile::Encode(pcm);
  const engine::WavParseResult again = engine::WavFile::Parse(encoded);
  if (!again.ok) Fail("an encoded clip does not read back");
  if (again.pcm.channels != pcm.channels || again.pcm.frequency != pcm.frequency ||
      again.pcm.samples != pcm.samples || again.pcm.sourceBits != 16)
    Fail("an encoded clip reads back changed");
  return 0;
}
