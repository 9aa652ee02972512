/*
 * Plays clips through an audio source into a backend that makes no sound but records voices,
 * settings and play calls. Most tests start a sound, step frames at 60 per second and compare the
 * playback position or the number of live voices with simple arithmetic. Changes to a playing
 * source reach its voice at the end of a frame, so a Step comes before the voice is read. The rest
 * covers the global listener, cloning, and clips, objects or backends that go away during
 * playback.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/time/Time.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class AudioSourceTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Listener volume and pause are global. They are reset before and after each test so that a
    // paused or quiet listener does not leak into the next one.
    AudioListener::ResetGlobals();
    second = MakeTone("second", 1.0f);
    shortClip = MakeTone("short", 0.25f);
    go = GameObject::Create("Speaker");
    source = go->AddComponent<AudioSource>();
    // Tests start playback themselves, which keeps the play records and voice counts exact.
    source->playOnAwake = false;
    source->clip = second.get();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    AudioListener::ResetGlobals();
    SceneTest::TearDown();
  }
  // Looked up on each call, so it also returns the new backend after a test has replaced the old
  // one.
  NullAudioBackend& backend() { return *AudioSubsystem::Current()->nullBackend(); }
  // Frames until the source stops playing (capped).
  int FramesUntilSilent(int cap = 600) {
    // The cap turns a sound that never ends into a failed comparison instead of a hanging test.
    int frames = 0;
    while (source->isPlaying() && frames < cap) {
      Step();
      ++frames;
    }
    return frames;
  }

  // The fixture owns the clips and sources only refer to them, which lets a test destroy a clip
  // during playback.
  std::unique_ptr<AudioClip> second;
  std::unique_ptr<AudioClip> shortClip;
  GameObject* go = nullptr;
  AudioSource* source = nullptr;
};

struct PitchCase {
  float pitch;
  int frames;  // at 60 frames per second
};

class AudioPitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, ClipEndsAfterItsLengthOverPitch) {
  source->pitch = GetParam().pitch;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilSilent(), GetParam().frames);
}

// The clip lasts one second, so the frames are 60 divided by the pitch: 60, 30 and 120.
INSTANTIATE_TEST_SUITE_P(Pitches, AudioPitchTest,
                         ::testing::Values(PitchCase{1, 60}, PitchCase{2, 30}, PitchCase{0.5f, 120}));

TEST_F(AudioSourceTest, TimeFollowsUnscaledTime) {
  Time::SetTimeScale(0.01f);  // bullet time does not slow sounds down
  source->Play();
  Step(30);
  // 30 frames are 0.5 s of unscaled time; the scaled clock would have moved only 0.005 s.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTime) {
  source->clip = shortClip.get();
  source->loop = true;
  source->Play();
  // 100 frames are 1.667 s: six full loops of 0.25 s and 0.167 s into the seventh.
  Step(100);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.25f);
  EXPECT_NEAR(source->time(), std::fmod(100.0f / 60.0f, 0.25f), 1e-3f);
  source->loop = false;  // reaches the voice at the end of the frame; the clip then plays out
  // A whole pass takes 15 frames, so 16 are enough wherever in the loop the change arrives.
  Step(16);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  source->Play();
  Step(12);
  source->Pause();
  EXPECT_FALSE(source->isPlaying()) << "paused is not playing";
  const float held = source->time();
  EXPECT_NEAR(held, 0.2f, 1e-3f);
  Step(60);
  EXPECT_FLOAT_EQ(source->time(), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Step(6);
  EXPECT_NEAR(source->time(), held + 0.1f, 1e-3f);
  // Unlike Pause, Stop returns the position to 0 and releases the voice.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAndTimeSetWhileStoppedPicksTheStart) {
  // Starting at 0.75 s leaves 0.25 s of the clip, or 15 frames.
  source->SetTime(0.75f);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(), 15);
  source->Play();
  Step(30);
  source->Play();  // from the start again
  // Half the clip had already played, so continuing would give 30 frames; 60 shows a real restart.
  EXPECT_EQ(FramesUntilSilent(), 60);
  ASSERT_EQ(backend().played().size(), 3u);
  EXPECT_FLOAT_EQ(backend().played()[0].startTime, 0.75f);
  EXPECT_FLOAT_EQ(backend().played()[2].startTime, 0);
  EXPECT_EQ(backend().voiceCount(), 0u) << "the restarted voice was stopped, not leaked";
}

TEST_F(AudioSourceTest, RecordsWhatWasPlayed) {
  source->volume = 0.5f;
  source->pitch = 0.6f;
  // Lets time pass before playing, so that the recorded start of 0.5 s cannot be confused with a
  // default of 0.
  Step(30);
  source->Play();
  source->mute = true;
  source->Play();
  ASSERT_EQ(backend().played().size(), 2u);
  const auto& p = backend().played()[0];
  EXPECT_EQ(p.clip, "second");
  EXPECT_FLOAT_EQ(p.volume, 0.5f);
  EXPECT_FLOAT_EQ(p.pitch, 0.6f);
  EXPECT_FALSE(p.loop);
  EXPECT_NEAR(p.at, 30.0f / 60.0f, 1e-4f);
  EXPECT_FLOAT_EQ(backend().played()[1].volume, 0) << "muted";
}

TEST_F(AudioSourceTest, SettingsReachThePlayingVoiceAtTheEndOfTheFrame) {
  source->Play();
  // These are set after Play, so the voice has to pick them up while it is running.
  source->volume = 2;  // clamped to 1
  source->pitch = 1.5f;
  source->spatialBlend = 1;
  go->transform()->SetPosition(Vector3(3, 0, 4));
  Step();
  ASSERT_EQ(backend().voices().size(), 1u);
  const VoiceSettings& s = backend().voices().begin()->second.settings;
  EXPECT_FLOAT_EQ(s.gain, 1);
  EXPECT_FLOAT_EQ(s.pitch, 1.5f);
  EXPECT_FLOAT_EQ(s.spatialBlend, 1);
  EXPECT_FLOAT_EQ(s.position.x, 3);
  EXPECT_FLOAT_EQ(s.position.z, 4);
  source->mute = true;
  Step();
  EXPECT_FLOAT_EQ(backend().voices().begin()->second.settings.gain, 0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
  source->Play();
  source->PlayOneShot(shortClip.get(), 0.5f);
  source->PlayOneShot(shortClip.get(), 0.5f);
  EXPECT_EQ(backend().voiceCount(), 3u);
  EXPECT_FLOAT_EQ(backend().played()[1].volume, 0.5f);
  // 20 frames outlast the 15 of each one-shot but not the 60 of the main clip, whose voice
  // remains.
  Step(20);
  EXPECT_EQ(backend().voiceCount(), 1u) << "the one-shots ended by themselves";
  source->PlayOneShot(shortClip.get());
  source->Stop();
  EXPECT_EQ(backend().voiceCount(), 0u);
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(Logged("PlayOneShot was called with a null AudioClip"));
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
  // With no clip assigned, only the one-shot can make the source count as playing.
  source->clip = nullptr;
  source->PlayOneShot(shortClip.get());
  EXPECT_TRUE(source->isPlaying());
  Step(16);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisable) {
  GameObject* pooled = GameObject::Create("Effect");
  // Deactivated before the source is added, so nothing starts until the clip is set and the object
  // becomes active.
  pooled->SetActive(false);
  auto* s = pooled->AddComponent<AudioSource>();
  s->clip = second.get();
  EXPECT_FALSE(s->isPlaying());
  pooled->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "plays when it becomes active";
  pooled->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 0u);
  s->Play();
  EXPECT_TRUE(Logged("Can not play a disabled audio source"));
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DestroyingStopsTheSound) {
  source->Play();
  Object::Destroy(go);
  Step();
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DestroyedClipStopsItsVoice) {
  source->Play();
  // Frees the clip while its voice is running; the source must have let go of the voice by the end
  // of the next frame.
  second.reset();
  Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverything) {
  source->Play();
  Step(6);
  AudioListener::SetPause(true);
  // A full second passes, as long as the whole clip, yet the position stays at 0.1 s and later
  // continues from there.
  Step(60);
  EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
  AudioListener::SetPause(false);
  Step(6);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, ListenerPoseAndVolumeReachTheBackend) {
  AudioListener::SetVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "clamped";
  AudioListener::SetVolume(0.25f);
  Vector3 fallback(9, 9, 9);
  // The callback fills in a position and returns true. It supplies the listener pose while no
  // listener component is active.
  AudioSubsystem::Current()->SetListenerFallback([&](Vector3& p, Quaternion&) {
    p = fallback;
    return true;
  });
  Step();
  EXPECT_FLOAT_EQ(backend().listener().position.x, 9) << "no listener: the fallback";
  EXPECT_FLOAT_EQ(backend().listener().volume, 0.25f);

  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition(Vector3(1, 2, 3));
  cam->AddComponent<AudioListener>();
  Step();
  EXPECT_FLOAT_EQ(backend().listener().position.y, 2);
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition(Vector3(-5, 0, 0));
  other->AddComponent<AudioListener>();
  EXPECT_TRUE(Logged("2 audio listeners are active"));
  Step();
  EXPECT_FLOAT_EQ(backend().listener().position.x, -5) << "the one enabled last";
  // Disabling the newest listener hands the pose back to the earlier one, which is still active.
  other->SetActive(false);
  Step();
  EXPECT_FLOAT_EQ(backend().listener().position.x, 1);
}

TEST_F(AudioSourceTest, ClonesCopyTheSettingsNotThePlayback) {
  source->volume = 0.3f;
  source->loop = true;
  source->Play();
  GameObject* copy = Object::Instantiate(go);
  auto* s = copy->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip.Get(), second.get());
  EXPECT_FLOAT_EQ(s->volume, 0.3f);
  EXPECT_TRUE(s->loop);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ReplacingTheBackendDropsOldVoices) {
  // A looping voice does not end by itself, so the source can only fall silent because its backend
  // was replaced.
  source->loop = true;
  source->Play();
  AudioSubsystem::Current()->SetBackend(std::make_unique<NullAudioBackend>());
  EXPECT_FALSE(source->isPlaying());
  Step();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(backend().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, EmptyClipEndsAtOnceEvenWhenLooping) {
  AudioClip empty("empty", PcmData{});
  source->clip = &empty;
  // With no samples there is no position to wrap to, so looping must not keep the voice alive.
  source->loop = true;
  source->Play();
  Step();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
