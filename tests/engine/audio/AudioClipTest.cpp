#include <gtest/gtest.h>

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
    previousRoot = Resources::assetsRoot();
    Resources::SetAssetsRoot(dir.path().string());
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Resources::SetAssetsRoot(previousRoot);
    SceneTest::TearDown();
  }
  ScratchDir dir;
  std::string previousRoot;
};

TEST_F(AudioClipTest, FromWavGivesLengthAndSamples) {
  std::string error;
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
  EXPECT_EQ(AudioClip::cacheSize(), 0u);
}

}  // namespace
