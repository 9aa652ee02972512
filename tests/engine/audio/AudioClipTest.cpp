/*
 * Checks how audio clips are made from WAV bytes and loaded from asset files. Each test writes its
 * files into a scratch directory that serves as the assets root, then loads them by path without
 * the extension. Loaded clips are cached by path and read their samples only when first asked, so
 * the tests also cover what happens when a file changes in between. Failures must give null or
 * silence together with a log line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/WavBytes.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class AudioClipTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The assets root is global, so the old one is kept here and put back in TearDown.
    previousRoot = Resources::assetsRoot();
    Resources::SetAssetsRoot(dir.path().string());
  }
  void TearDown() override {
    // Clips are cached by path, and another test may write different bytes under the same one.
    // Without this it could be handed the old clip.
    AudioClip::ClearCache();
    Resources::SetAssetsRoot(previousRoot);
    SceneTest::TearDown();
  }
  ScratchDir dir;
  std::string previousRoot;
};

TEST_F(AudioClipTest, FromWavGivesLengthAndSamples) {
  std::string error;
  // 8000 interleaved values in two channels make 4000 samples per channel, which at 8000 Hz last
  // 0.5 s.
  auto clip = AudioClip::FromWav(
      WavBytes::Pcm(2, 8000, 16, WavBytes::Samples16(std::vector<int16_t>(8000, 0))), "half", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "half");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(AudioClip::FromWav(std::vector<uint8_t>{1, 2, 3}, "bad", &error), nullptr);
  EXPECT_EQ(error, "too short for a RIFF header");
}

TEST_F(AudioClipTest, LoadReadsAssetsAndCachesByPath) {
  // 800 one-byte samples at 8000 Hz last 0.1 s. In unsigned 8-bit PCM the middle value 0x80 is
  // silence.
  dir.Write("Audio/GetBullet.wav", WavBytes::Pcm(1, 8000, 8, std::vector<uint8_t>(800, 0x80)));
  dir.Write("Audio/按钮点击.wav", WavBytes::Pcm(1, 8000, 8, std::vector<uint8_t>(80, 0x80)));
  AudioClip* a = AudioClip::Load("Audio/GetBullet");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "GetBullet");
  EXPECT_FLOAT_EQ(a->length(), 0.1f);
  EXPECT_EQ(AudioClip::Load("Audio/GetBullet"), a) << "loaded once";
  AudioClip* b = AudioClip::Load("Audio/按钮点击");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->name(), "按钮点击");
  EXPECT_EQ(AudioClip::cacheSize(), 2u);

  // The handle notices that its clip was freed. The raw pointers a and b dangle after the next
  // line and must not be used.
  Handle<AudioClip> h = a;
  AudioClip::ClearCache();
  EXPECT_EQ(h.Get(), nullptr) << "freed clips read as null";
  EXPECT_NE(AudioClip::Load("Audio/GetBullet"), nullptr);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesLogAndGiveNull) {
  EXPECT_EQ(AudioClip::Load("Audio/None"), nullptr);
  EXPECT_TRUE(Logged("Audio: no clip at 'Audio/None'"));
  dir.Write("Audio/Broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'X'});
  EXPECT_EQ(AudioClip::Load("Audio/Broken"), nullptr);
  EXPECT_TRUE(Logged("Audio: cannot load clip 'Audio/Broken': not a WAVE file"));
  EXPECT_EQ(AudioClip::Load("../outside"), nullptr) << "paths stay inside the assets";
  // Failed loads leave no entry behind.
  EXPECT_EQ(AudioClip::cacheSize(), 0u);
}

// A loaded clip keeps only its format and length until its samples are asked for; then they are
// the file's, exactly as a clip made from the same bytes at once.
TEST_F(AudioClipTest, ALoadedClipReadsTheSameSamplesWhenFirstAsked) {
  std::vector<int16_t> ramp;
  // The values run from -9000 to 16987, so they fit 16 bits, and as no two are equal a shifted or
  // swapped sample would show.
  for (int i = 0; i < 2000; ++i) ramp.push_back(static_cast<int16_t>(i * 13 - 9000));
  const std::vector<uint8_t> bytes = WavBytes::Pcm(2, 11025, 16, WavBytes::Samples16(ramp));
  dir.Write("Audio/Ramp.wav", bytes);
  AudioClip* clip = AudioClip::Load("Audio/Ramp");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->samplesLoaded());
  EXPECT_EQ(clip->samples(), 1000);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 11025);
  EXPECT_FALSE(clip->samplesLoaded()) << "format and length do not read the samples";
  // Asking for the data is what triggers the read from disk.
  EXPECT_EQ(clip->data(), ramp);
  EXPECT_TRUE(clip->samplesLoaded());
  EXPECT_EQ(clip->pcm().samples, AudioClip::FromWav(bytes, "same")->data());
}

// The file is gone or replaced before the first play: the clip plays silence of the length it
// was loaded with (a backend sized its buffer from that), and the log says so.
TEST_F(AudioClipTest, AClipWhoseFileChangedBeforeItsFirstUseIsSilent) {
  struct Case {
    const char* what;
    std::vector<uint8_t> replacement;  // empty: the file is removed
  };
  // The last case keeps the sample count of 400 and changes only the rate, so comparing lengths in
  // samples would not notice it.
  const Case cases[] = {
      {"removed", {}},
      {"broken", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'X'}},
      {"shorter", WavBytes::Pcm(1, 8000, 16, WavBytes::Samples16(std::vector<int16_t>(10, 7)))},
      {"other rate", WavBytes::Pcm(1, 22050, 16, WavBytes::Samples16(std::vector<int16_t>(400, 7)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use one path, so a cached clip would hide the new file. The log is emptied too, or
    // a line from an earlier case would satisfy the check.
    AudioClip::ClearCache();
    logLines.clear();
    dir.Write("Audio/Gone.wav", WavBytes::Pcm(1, 8000, 16, WavBytes::Samples16(std::vector<int16_t>(400, 5))));
    AudioClip* clip = AudioClip::Load("Audio/Gone");
    ASSERT_NE(clip, nullptr);
    if (c.replacement.empty()) {
      std::filesystem::remove(dir.path() / "Audio/Gone.wav");
    } else {
      dir.Write("Audio/Gone.wav", c.replacement);
    }
    // The zeros differ from the 5s first written and from the 7s in the replacements, so neither
    // file's samples may come through.
    EXPECT_EQ(clip->data(), std::vector<int16_t>(400, 0));
    EXPECT_EQ(clip->samples(), 400);
    EXPECT_TRUE(Logged("Audio: the clip 'Gone' changed or went since it was loaded"));
  }
}

}  // namespace
