/*
 * Checks the OpenAL audio backend by listening to its output as numbers. Most tests use a loopback
 * backend, which mixes into memory when asked: Render pulls samples, Measure turns them into peak
 * and loudness per side, and Update lets the backend notice voices that have ended. Time therefore
 * moves by the amount a test renders, not by the clock. The last tests cover recording to a file,
 * a missing device, opening the default device on the null driver, and playback driven by the
 * engine's frame loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/WavFile.h"
#include "engine/backend/al/OpenALBackend.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

constexpr int kRate = 22050;

// OpenAL reads its driver list once, at its first call: choose the null driver before any test
// runs, so no test ever opens the machine's speakers (a setting made outside wins).
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

struct Levels {
  float peak = 0;
  float rmsLeft = 0;
  float rmsRight = 0;
};

// Samples alternate left and right, so frame n starts at index 2n: skipping 100 frames starts at
// 200. A lone sample at the end is ignored, and with no frames left all levels stay 0 instead of
// dividing by zero.
Levels Measure(const std::vector<float>& stereo, size_t skipFrames = 0) {
  Levels l;
  double left = 0, right = 0;
  size_t n = 0;
  for (size_t i = skipFrames * 2; i + 1 < stereo.size(); i += 2, ++n) {
    l.peak = std::max({l.peak, std::fabs(stereo[i]), std::fabs(stereo[i + 1])});
    left += stereo[i] * stereo[i];
    right += stereo[i + 1] * stereo[i + 1];
  }
  if (n) {
    l.rmsLeft = static_cast<float>(std::sqrt(left / n));
    l.rmsRight = static_cast<float>(std::sqrt(right / n));
  }
  return l;
}

// The other settings keep their defaults. Tests that need a positioned sound start from this and
// set spatialBlend to 1.
VoiceSettings TwoD(float gain = 1, float pitch = 1) {
  VoiceSettings s;
  s.gain = gain;
  s.pitch = pitch;
  return s;
}

class OpenALBackendTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    al = OpenALBackend::CreateLoopback(kRate);
    ASSERT_NE(al, nullptr);
    tone = MakeTone("tone", 0.5f, kRate);
  }
  void TearDown() override {
    // The backend goes first, so that errors logged while it shuts down are counted below and it
    // is gone before the clip it played. The pointer may already be null if a test handed the
    // backend on.
    al.reset();
    for (const auto& line : errorLines) ADD_FAILURE() << "error logged: " << line;
    SceneTest::TearDown();
  }
  // The count is in stereo frames and is cut to a whole number: 10 ms is 220.5 frames, so 220 are
  // mixed.
  std::vector<float> Render(float seconds) { return al->RenderSamples(static_cast<int>(seconds * kRate)); }
  // Mixes in 10 ms steps until the voice stops; the time that took.
  float SecondsUntilStopped(VoiceId v, float cap = 3) {
    float t = 0;
    // The cap turns a voice that never ends into a result near 3 seconds, which fails the caller's
    // check instead of hanging the run.
    while (al->GetVoiceState(v) != VoiceState::Stopped && t < cap) {
      Render(0.01f);
      al->Update(0.01f);
      t += 0.01f;
    }
    return t;
  }

  std::unique_ptr<OpenALBackend> al;
  std::unique_ptr<AudioClip> tone;
};

TEST_F(OpenALBackendTest, PlayedClipIsHeardAndSilenceBeforeIt) {
  EXPECT_EQ(Measure(Render(0.05f)).peak, 0);
  const VoiceId v = al->StartVoice(*tone, 0, TwoD());
  ASSERT_NE(v, 0u);
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Playing);
  EXPECT_EQ(al->realVoiceCount(), 1);
  const Levels l = Measure(Render(0.1f));
  EXPECT_GT(l.rmsLeft, 0.1f);
  EXPECT_NEAR(l.rmsLeft, l.rmsRight, 0.01f) << "a 2D sound sits in the middle";
  EXPECT_NEAR(al->GetVoiceTime(v), 0.1f, 0.01f);
}

struct SilenceCase {
  const char* name;
  float gain;
  float listenerVolume;
};

// Sound can be muted by the voice's own gain or by the listener's volume. Each case sets one to 0
// and leaves the other at 1, so neither can hide a fault in the other.
class OpenALSilenceTest : public OpenALBackendTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(OpenALSilenceTest, IsSilent) {
  ListenerSettings listener;
  listener.volume = GetParam().listenerVolume;
  al->SetListener(listener);
  const VoiceId v = al->StartVoice(*tone, 0, TwoD(GetParam().gain));
  EXPECT_LT(Measure(Render(0.1f)).peak, 1e-6f);
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Playing) << "silent, but playing";
}

INSTANTIATE_TEST_SUITE_P(Gains, OpenALSilenceTest,
                         ::testing::Values(SilenceCase{"volume0", 0, 1}, SilenceCase{"listener0", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenALBackendTest, PitchTwoFinishesInHalfTheTime) {
  const float normal = SecondsUntilStopped(al->StartVoice(*tone, 0, TwoD(1, 1)));
  const float fast = SecondsUntilStopped(al->StartVoice(*tone, 0, TwoD(1, 2)));
  EXPECT_NEAR(normal, 0.5f, 0.03f);
  // The 0.5 s tone read at double speed lasts 0.25 s. The margin allows three 10 ms steps.
  EXPECT_NEAR(fast, 0.25f, 0.03f);
  EXPECT_EQ(al->realVoiceCount(), 0) << "ended voices give their source back";
}

TEST_F(OpenALBackendTest, PitchZeroHoldsTheVoice) {
  const VoiceId v = al->StartVoice(*tone, 0, TwoD(1, 0));
  // 60 steps of 10 ms make 0.6 s, longer than the 0.5 s clip, so a voice that ignored pitch 0
  // would have ended. Afterwards the full 0.5 s must still be left to play.
  for (int i = 0; i < 60; ++i) {
    Render(0.01f);
    al->Update(0.01f);
  }
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Playing);
  EXPECT_LT(al->GetVoiceTime(v), 0.01f);
  al->UpdateVoice(v, TwoD(1, 1));
  EXPECT_NEAR(SecondsUntilStopped(v), 0.5f, 0.03f);
}

TEST_F(OpenALBackendTest, StartTimeSkipsIntoTheClip) {
  // Starting 0.4 s into a 0.5 s clip leaves 0.1 s.
  EXPECT_NEAR(SecondsUntilStopped(al->StartVoice(*tone, 0.4f, TwoD())), 0.1f, 0.03f);
}

TEST_F(OpenALBackendTest, StopSilencesAtOnce) {
  const VoiceId v = al->StartVoice(*tone, 0, TwoD());
  Render(0.05f);
  al->StopVoice(v);
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Stopped);
  EXPECT_LT(Measure(Render(0.05f)).peak, 1e-6f);
}

TEST_F(OpenALBackendTest, PauseHoldsAndResumes) {
  const VoiceId v = al->StartVoice(*tone, 0, TwoD());
  Render(0.1f);
  // UpdateVoice takes a whole set of settings, so the same struct is kept and sent again with one
  // field changed.
  VoiceSettings s = TwoD();
  s.paused = true;
  al->UpdateVoice(v, s);
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Paused);
  const float held = al->GetVoiceTime(v);
  EXPECT_LT(Measure(Render(0.2f)).peak, 1e-6f);
  // 0.2 s were mixed during the pause, so a position that still ran on would show clearly here.
  EXPECT_FLOAT_EQ(al->GetVoiceTime(v), held);
  s.paused = false;
  al->UpdateVoice(v, s);
  EXPECT_GT(Measure(Render(0.05f)).rmsLeft, 0.1f);

  // The global pause holds it too, but the voice still counts as playing.
  ListenerSettings listener;
  listener.paused = true;
  al->SetListener(listener);
  EXPECT_LT(Measure(Render(0.05f)).peak, 1e-6f);
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Playing);
  listener.paused = false;
  al->SetListener(listener);
  EXPECT_GT(Measure(Render(0.05f)).rmsLeft, 0.1f);
}

TEST_F(OpenALBackendTest, LoopingVoicePlaysOn) {
  VoiceSettings s = TwoD();
  s.loop = true;
  const VoiceId v = al->StartVoice(*tone, 0, s);
  // 100 steps of 10 ms are one second, twice the length of the clip, so the voice must have
  // wrapped round to be still playing.
  for (int i = 0; i < 100; ++i) {
    Render(0.01f);
    al->Update(0.01f);
  }
  EXPECT_EQ(al->GetVoiceState(v), VoiceState::Playing);
  EXPECT_GT(Measure(Render(0.05f)).rmsLeft, 0.1f);
}

TEST_F(OpenALBackendTest, ThreeDVoiceIsPannedAndFallsOff) {
  ListenerSettings listener;  // at the origin looking along +z
  al->SetListener(listener);
  VoiceSettings right = TwoD();
  right.spatialBlend = 1;
  right.position = Vector3(2, 0, 0);
  VoiceId v = al->StartVoice(*tone, 0, right);
  Levels l = Measure(Render(0.1f));
  EXPECT_GT(l.rmsRight, 2 * l.rmsLeft) << "+x is the listener's right";
  // Each voice is stopped before the next starts; otherwise both would be in the mix and the
  // measured sides would belong to neither.
  al->StopVoice(v);

  VoiceSettings left = right;
  left.position = Vector3(-2, 0, 0);
  v = al->StartVoice(*tone, 0, left);
  l = Measure(Render(0.1f));
  EXPECT_GT(l.rmsLeft, 2 * l.rmsRight);
  al->StopVoice(v);

  VoiceSettings near = right;
  // Near and far both lie straight ahead, so panning is the same for the two and the left side
  // alone is enough to compare distance.
  near.position = Vector3(0, 0, 1);
  VoiceSettings far = right;
  far.position = Vector3(0, 0, 20);
  v = al->StartVoice(*tone, 0, near);
  const float nearLevel = Measure(Render(0.1f)).rmsLeft;
  al->StopVoice(v);
  v = al->StartVoice(*tone, 0, far);
  const float farLevel = Measure(Render(0.1f)).rmsLeft;
  // At distance 1 the level is full and at 20 it is 1/20, so the expected ratio is 0.05.
  EXPECT_NEAR(farLevel / nearLevel, 1.0f / 20.0f, 0.01f) << "inverse distance from minDistance 1";

  // Turning the listener round swaps the sides.
  listener.rotation = Quaternion::Euler(0, 180, 0);
  al->SetListener(listener);
  al->StopVoice(v);
  v = al->StartVoice(*tone, 0, right);
  l = Measure(Render(0.1f));
  EXPECT_GT(l.rmsLeft, 2 * l.rmsRight);
}

TEST_F(OpenALBackendTest, BuffersAreSharedAndFreedWithTheirClip) {
  auto other = MakeTone("other", 0.2f, kRate, 880);
  const VoiceId a = al->StartVoice(*tone, 0, TwoD());
  al->StartVoice(*tone, 0, TwoD());
  const VoiceId c = al->StartVoice(*other, 0, TwoD());
  // Three voices but two buffers: the two voices on the same clip share one.
  EXPECT_EQ(al->bufferCount(), 2u);
  EXPECT_EQ(al->realVoiceCount(), 3);
  other.reset();
  // An Update of 0 seconds lets the backend tidy up without moving time. The clip is gone, but its
  // buffer has to stay while voice c plays from it and is released by the first Update after that
  // voice stops.
  al->Update(0);
  EXPECT_EQ(al->bufferCount(), 2u) << "still playing";
  al->StopVoice(c);
  al->Update(0);
  EXPECT_EQ(al->bufferCount(), 1u);
  al->StopVoice(a);
}

TEST_F(OpenALBackendTest, WhenSourcesRunOutVoicesGoOnSilently) {
  auto small = OpenALBackend::CreateLoopback(kRate, 2);
  ASSERT_NE(small, nullptr);
  std::vector<VoiceId> v;
  // At pitch 2 the 0.5 s tone lasts 0.25 s. Two voices get the two sources and the other two run
  // without one.
  for (int i = 0; i < 4; ++i) v.push_back(small->StartVoice(*tone, 0, TwoD(1, 2)));
  EXPECT_EQ(small->realVoiceCount(), 2);
  EXPECT_EQ(small->virtualVoiceCount(), 2);
  EXPECT_TRUE(Logged("all 2 sources are busy"));
  for (VoiceId id : v) EXPECT_EQ(small->GetVoiceState(id), VoiceState::Playing);
  float t = 0;
  while (t < 0.2f) {
    // Rendering and Update are given the same 10 ms, so voices with a source and voices without
    // see equal time pass.
    small->RenderSamples(static_cast<int>(0.01f * kRate));
    small->Update(0.01f);
    t += 0.01f;
  }
  for (VoiceId id : v) EXPECT_EQ(small->GetVoiceState(id), VoiceState::Playing) << "at 0.2 s of 0.25";
  // Eight more steps bring the total to about 0.28 s, just past the 0.25 s end.
  for (int i = 0; i < 8; ++i) {
    small->RenderSamples(static_cast<int>(0.01f * kRate));
    small->Update(0.01f);
  }
  for (VoiceId id : v)
    EXPECT_EQ(small->GetVoiceState(id), VoiceState::Stopped) << "real and virtual end together";
  small->StartVoice(*tone, 0, TwoD());
  EXPECT_EQ(small->realVoiceCount(), 1) << "freed sources are reused";
}

TEST_F(OpenALBackendTest, RecordsTheMixToAWavFile) {
  ScratchDir dir;
  const std::string path = (dir.path() / "mix.wav").string();
  auto beep = MakeTone("beep", 0.2f, kRate);
  std::string error;
  ASSERT_TRUE(al->StartRecording(path, &error)) << error;
  al->StartVoice(*beep, 0, TwoD());
  // Update alone feeds the recording; nothing is rendered by hand. Each step of 1/60 s is 367.5
  // frames, so the half frame must be carried over: 30 steps should give 11025, while dropping it
  // each time would give 11010, outside the margin of 2.
  for (int i = 0; i < 30; ++i) al->Update(1.0f / 60.0f);
  ASSERT_TRUE(al->StopRecording(&error)) << error;

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const WavParseResult wav = WavFile::Parse(bytes);
  ASSERT_TRUE(wav.ok) << wav.error;
  EXPECT_EQ(wav.pcm.channels, 2);
  EXPECT_EQ(wav.pcm.frequency, kRate);
  EXPECT_NEAR(wav.pcm.frames(), kRate / 2, 2);
  std::vector<float> mix(wav.pcm.samples.begin(), wav.pcm.samples.end());
  // Brings 16-bit samples to about -1..1 so that Measure gives levels on the same scale as in the
  // other tests.
  for (float& s : mix) s /= 32767.0f;
  // The beep lasts 0.2 s. One window ends at 0.15 s and the other starts at 0.25 s, which keeps
  // its edge out of both; the factor 2 counts left and right samples.
  const std::vector<float> during(mix.begin(), mix.begin() + static_cast<long>(0.15 * kRate * 2));
  const std::vector<float> after(mix.begin() + static_cast<long>(0.25 * kRate * 2), mix.end());
  EXPECT_GT(Measure(during).rmsLeft, 0.1f);
  EXPECT_LT(Measure(after).peak, 1e-4f);
}

TEST_F(OpenALBackendTest, NoDeviceRunsSilent) {
  auto backend = OpenALBackend::Create("no such audio device");
  // A device that cannot be opened still yields a usable backend, so callers get a silent one
  // instead of null.
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->name(), "null");
  EXPECT_TRUE(Logged("Audio: no output device; running silent"));
  // The silent backend still keeps time.
  const VoiceId v = backend->StartVoice(*tone, 0, TwoD());
  // One step of 0.6 s passes the end of the 0.5 s tone, so Update alone must finish the voice.
  backend->Update(0.6f);
  EXPECT_EQ(backend->GetVoiceState(v), VoiceState::Stopped);
}

TEST_F(OpenALBackendTest, DefaultDeviceOpens) {
  // OpenAL's null driver: a device that mixes to nowhere in real time.
  ASSERT_TRUE(kNullDriver);
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // The environment is read again because a value set before the run is kept, and another driver
  // might open real hardware or none.
  if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "another OpenAL driver was chosen outside";
  auto backend = OpenALBackend::Create();
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->name(), "openal");
  const VoiceId v = backend->StartVoice(*tone, 0, TwoD());
  EXPECT_EQ(backend->GetVoiceState(v), VoiceState::Playing);
  backend->StopVoice(v);
  EXPECT_EQ(backend->GetVoiceState(v), VoiceState::Stopped);
}

TEST_F(OpenALBackendTest, SourcesPlayThroughTheLoopbackFromTheFrameLoop) {
  // Makes each Update mix its own samples, since nobody calls Render once the frame loop drives
  // the backend. It has to be set before the move below, which leaves al null.
  al->SetRenderOnUpdate(true);
  AudioSubsystem::Current()->SetBackend(std::move(al));
  GameObject* go = GameObject::Create("Speaker");
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = tone.get();
  source->pitch = 2;
  source->Play();
  int frames = 0;
  // 0.5 s at pitch 2 is 0.25 s, or 15 frames at 60 a second. The limit of 120 frames ends the loop
  // if the source never stops.
  while (source->isPlaying() && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 15, 2) << "0.5 s at pitch 2, 60 frames a second";
}

}  // namespace
