#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/platform/VideoPlayer.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// A one-second 64×48 test pattern at 10 frames per second, made by the ffmpeg program.
// With faststart the index comes first, so a cut file still opens.
std::string MakeVideo(const TempFolder& dir, const std::string& name = "promo.mp4", bool faststart = false) {
  const std::string path = dir / name;
  const std::string command =
      "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 "
      "-pix_fmt yuv420p " +
      std::string(faststart ? "-movflags +faststart " : "") + "'" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

class VideoPlayerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    video = MakeVideo(dir);
  }
  // Frames of game time, with a moment between them for the decoding thread.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
    }
  }
  // The decoder runs on its own thread and may fall behind on a loaded machine; the player then
  // waits for it. Steps until `done` holds, for at most `maxFrames` frames.
  template <class F>
  bool PlayUntil(F done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Play(1);
    }
    return done();
  }
  TempFolder dir;
  std::string video;
};

}  // namespace

TEST_F(VideoPlayerTest, DecoderReadsEveryFrame) {
  auto opened = VideoDecoder::Open(video);
  ASSERT_TRUE(opened.ok()) << opened.error();
  VideoDecoder& decoder = **opened;
  EXPECT_EQ(decoder.info().width, 64);
  EXPECT_EQ(decoder.info().height, 48);
  EXPECT_DOUBLE_EQ(decoder.info().frameRate, 10.0);
  EXPECT_EQ(decoder.info().frameCount, 10);
  EXPECT_NEAR(decoder.info().duration, 1.0, 0.01);

  std::vector<std::string> frames;
  std::vector<double> times;
  std::string rgba, error;
  double t = 0;
  while (decoder.Next(rgba, t, error) == VideoDecoder::Step::Frame) {
    EXPECT_EQ(rgba.size(), 64u * 48u * 4u);
    frames.push_back(rgba);
    times.push_back(t);
  }
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(frames.size(), 10u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i), 1e-6);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i;

  ASSERT_TRUE(decoder.Rewind());
  ASSERT_EQ(decoder.Next(rgba, t, error), VideoDecoder::Step::Frame);
  EXPECT_EQ(rgba, frames[0]);
  EXPECT_NEAR(t, 0.0, 1e-6);
}

TEST_F(VideoPlayerTest, DecoderRefusesWhatIsNotAVideo) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "fake.mp4", "this is not a video").ok());
  EXPECT_FALSE(VideoDecoder::Open(dir / "fake.mp4").ok());
  EXPECT_FALSE(VideoDecoder::Open(dir / "missing.mp4").ok());
  // A download cut short: without its index the file is refused; with the index first it opens
  // and gives the frames it has.
  const std::string whole = Files::ReadAll(video).value();
  ASSERT_TRUE(Files::WriteAtomic(dir / "cut.mp4", whole.substr(0, whole.size() * 2 / 3)).ok());
  EXPECT_FALSE(VideoDecoder::Open(dir / "cut.mp4").ok());

  const std::string fast = Files::ReadAll(MakeVideo(dir, "fast.mp4", true)).value();
  ASSERT_TRUE(Files::WriteAtomic(dir / "fastcut.mp4", fast.substr(0, fast.size() - 60)).ok());
  auto cut = VideoDecoder::Open(dir / "fastcut.mp4");
  ASSERT_TRUE(cut.ok()) << cut.error();
  std::string rgba, error;
  double t = 0;
  int n = 0;
  while ((*cut)->Next(rgba, t, error) == VideoDecoder::Step::Frame) ++n;
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 10);
}

TEST_F(VideoPlayerTest, PlaysOnceAtTheVideosRate) {
  auto* player = GameObject::Create("VerVideo")->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->url = video;
  int loops = 0;
  player->loopPointReached = [&](VideoPlayer&) { ++loops; };
  player->Play();
  EXPECT_TRUE(player->isPlaying());

  std::vector<int64_t> shown;
  std::vector<std::vector<Color32>> pixels;
  for (int i = 0; i < 2000 && player->isPlaying(); ++i) {
    Play(1);
    if (player->frame() >= 0 && (shown.empty() || shown.back() != player->frame())) {
      shown.push_back(player->frame());
      pixels.push_back(player->texture()->GetPixels32());
    }
  }
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(shown, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(player->frameCount(), 10u);
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 64);
  EXPECT_EQ(player->texture()->height(), 48);
  for (size_t i = 1; i < pixels.size(); ++i) EXPECT_NE(pixels[i], pixels[i - 1]);
  // Frame k was shown from game time k/10 on: about 6 frames of 1/60 s each.
  EXPECT_NEAR(player->time(), 1.0, 0.05);
}

TEST_F(VideoPlayerTest, LoopsWithoutStopping) {
  auto* player = GameObject::Create("HorVideo")->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->isLooping = true;
  player->url = video;
  int loops = 0;
  player->loopPointReached = [&](VideoPlayer&) { ++loops; };
  player->Play();
  // Two passes of a 1 s video: about 120 frames, more when the decoder falls behind.
  ASSERT_TRUE(PlayUntil([&] { return loops >= 2; }));
  EXPECT_EQ(loops, 2);
  Play(20);
  EXPECT_TRUE(player->isPlaying()) << "a looping video goes on after its end";
  EXPECT_GE(player->frame(), 0);
  EXPECT_LE(player->frame(), 9);
}

TEST_F(VideoPlayerTest, PauseHoldsAndStopRewinds) {
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->url = video;
  player->Play();
  ASSERT_TRUE(PlayUntil([&] { return player->frame() >= 2; }));
  const int64_t frame = player->frame();
  const double time = player->time();
  player->Pause();
  Play(30);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), frame);
  EXPECT_DOUBLE_EQ(player->time(), time);
  player->Play();
  EXPECT_TRUE(PlayUntil([&] { return player->frame() > frame; }));
  player->Stop();
  EXPECT_EQ(player->frame(), -1);
  EXPECT_EQ(player->time(), 0.0);
  player->Play();
  EXPECT_TRUE(PlayUntil([&] { return player->frame() >= 0; }));
  EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayerTest, BadFileReportsAnError) {
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->url = dir / "missing.mp4";
  std::string reported;
  player->errorReceived = [&](VideoPlayer&, const std::string& error) { reported = error; };
  player->Play();
  for (int i = 0; i < 200 && reported.empty(); ++i) Play(1);
  EXPECT_FALSE(reported.empty());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Logged("missing.mp4"));
}

TEST_F(VideoPlayerTest, PlayOnAwakeAndDestroyWhilePlaying) {
  GameObject* object = GameObject::Create("Auto");
  object->SetActive(false);
  auto* player = object->AddComponent<VideoPlayer>();
  player->url = video;
  EXPECT_FALSE(player->isPlaying());
  object->SetActive(true);  // Awake now, with a url: it starts by itself
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(PlayUntil([&] { return player->frame() >= 0; }));
  // Destroying the object while the decoder runs ends the decoding thread with it.
  Object::Destroy(object);
  Play(1);
  EXPECT_EQ(GameObject::Find("Auto"), nullptr);
}
