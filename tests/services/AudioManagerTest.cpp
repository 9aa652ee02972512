// The sound service on the null backend: clips for every identifier, mute rules, pooled effect
// sources and their return, volumes reaching the sources, the music source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/GameObjectPool.h"
#include "content/AudioPrefabs.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Application.h"
#include "profile/SaveData.h"
#include "services/AudioManager.h"
#include "services/AudioType.h"
#include "support/SceneTest.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

// Drives AudioManager through a null backend that records what it is asked to play, so no sound
// device is needed. A call such as PlaySound takes a copy from GameObjectPool, sets up its source
// and shows up in the backend's played list; tests compare that list with the pool and with the
// manager's own effects and bgm. SaveData holds the volumes and mute flags both sides share. SetUp
// must renew the profile and register the prefabs before a test first calls
// AudioManager::Instance, because the manager looks up its templates then. Time moves just by Step
// and Advance.
class AudioManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dataDir_ =
        fs::path(testing::TempDir()) / ("tw_audio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    // The path is set before the profile is reset, so the profile made by the next lines already
    // sees the scratch folder.
    engine::Application::SetPersistentDataPath(dataDir_.string());
    SaveData::ResetInstance();
    SaveData::GetDefaultSaveData();
    // Instances built by an earlier test are dropped before registering, so the templates are
    // built afresh for this test.
    engine::Resources::ClearPrefabInstances();
    RegisterAudioPrefabs();
  }
  void TearDown() override {
    // The scene goes down first, while the profile and its folder still exist; those follow in
    // that order.
    SceneTest::TearDown();
    SaveData::ResetInstance();
    engine::Resources::ClearPrefabInstances();
    fs::remove_all(dataDir_);
  }

  static SaveData& Profile() { return SaveData::Instance(); }
  static engine::NullAudioBackend& Backend() {
    auto* b = engine::AudioSubsystem::Current()->nullBackend();
    EXPECT_NE(b, nullptr);
    return *b;
  }
  // Copies the pool holds of a template.
  static std::vector<GameObject*> Copies(const std::string& templateName) {
    std::vector<GameObject*> out;
    // A name that has had no copies yet gives an empty list, so tests can ask before the first
    // sound. Handles whose object is gone give null and are left out.
    for (auto& h : GameObjectPool::Instance()->gameObjectPool[templateName]) {
      if (GameObject* g = h.Get()) out.push_back(g);
    }
    return out;
  }
  static size_t ActiveCopies(const std::string& templateName) {
    size_t n = 0;
    // A copy is active while it is lent out and inactive once given back, so this counts the
    // sources in use, while Copies also counts the idle ones.
    for (GameObject* g : Copies(templateName)) n += g->activeSelf() ? 1 : 0;
    return n;
  }
  static std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    // Names come in the order of playing, from the start of the test or from the last ClearPlayed.
    for (const auto& p : Backend().played()) out.push_back(p.clip);
    return out;
  }

  fs::path dataDir_;
};

TEST_F(AudioManagerTest, EveryMemberHasItsClipLoaded) {
  AudioManager* audio = AudioManager::Instance();
  ASSERT_EQ(audio->clipDic.size(), static_cast<size_t>(kAudioTypeCount));
  std::set<std::string_view> names;
  // Walking the numbers from 0 works because the identifiers run without gaps up to
  // kAudioTypeCount.
  for (int i = 0; i < kAudioTypeCount; ++i) {
    const auto type = static_cast<AudioType>(i);
    const std::string_view name = AudioTypeName(type);
    SCOPED_TRACE(std::string(name));
    names.insert(name);
    AudioClip* clip = audio->ClipOf(type);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);  // the member's name is the clip's file name
    EXPECT_GT(clip->length(), 0.0f);
    // The lookup must also work backwards: number to name to the same number.
    EXPECT_EQ(AudioTypeFromName(name), type);
  }
  // A set drops duplicates, so a size equal to the count proves the names distinct.
  EXPECT_EQ(names.size(), static_cast<size_t>(kAudioTypeCount)) << "two members share a name";
  // The streamed text is evaluated just when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(errorLines.empty()) << errorLines.front();
  EXPECT_TRUE(audio->effectClip);
  EXPECT_TRUE(audio->bgmClip);
}

TEST_F(AudioManagerTest, MembersKeepTheirNumbers) {
  // Callers pass the numbers (the stage page asks for 12 and 49); a member out of place shifts them.
  const struct {
    AudioType type;
    int value;
    const char* name;
  } cases[] = {
      {AudioType::水果破碎, 0, "水果破碎"},
      {AudioType::子弹击中铁板, 11, "子弹击中铁板"},
      {AudioType::主界面BGM, 12, "主界面BGM"},
      {AudioType::VO_1, 15, "VO_1"},
      {AudioType::VO_10, 24, "VO_10"},
      {AudioType::VO_g5, 29, "VO_g5"},
      {AudioType::FINISH, 30, "FINISH"},
      {AudioType::胜利, 31, "胜利"},
      {AudioType::按钮点击, 35, "按钮点击"},
      {AudioType::Go, 38, "Go"},
      {AudioType::bgm, 41, "bgm"},
      {AudioType::爆炸, 42, "爆炸"},
      {AudioType::奖励关音乐, 49, "奖励关音乐"},
      {AudioType::Pistol01, 50, "Pistol01"},
      {AudioType::Pistol02_瞄准, 54, "Pistol02_瞄准"},
      {AudioType::SMG04_换弹, 66, "SMG04_换弹"},
      {AudioType::ShotGun01, 67, "ShotGun01"},
      {AudioType::ShotGun05_上膛, 81, "ShotGun05_上膛"},
      {AudioType::SR01, 82, "SR01"},
      {AudioType::SR05_上膛, 96, "SR05_上膛"},
      {AudioType::名次, 97, "名次"},
      {AudioType::死亡, 99, "死亡"},
      {AudioType::GlassBroken, 100, "GlassBroken"},
      {AudioType::win, 101, "win"},
      {AudioType::危险, 102, "危险"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
    EXPECT_EQ(AudioTypeName(c.type), c.name);
  }
  // The count itself is the first number past the end; it and -1 must give an empty name rather
  // than read outside the table.
  EXPECT_EQ(AudioTypeName(static_cast<AudioType>(kAudioTypeCount)), "");
  EXPECT_EQ(AudioTypeName(static_cast<AudioType>(-1)), "");
  EXPECT_FALSE(AudioTypeFromName("no such sound").has_value());
}

TEST_F(AudioManagerTest, PlaySoundPlaysOnAPooledCopyUnderTheManager) {
  AudioManager* audio = AudioManager::Instance();
  // Set straight in the profile before playing, so the 0.7 seen below shows that PlaySound reads
  // the stored volume for its source.
  Profile().EffectVolume = 0.7f;
  audio->PlaySound(AudioType::按钮点击, 0.6f);
  // No Step comes before this check: the backend gets the sound during the PlaySound call itself.
  ASSERT_EQ(Backend().played().size(), 1u);
  const auto& p = Backend().played()[0];
  EXPECT_EQ(p.clip, "按钮点击");
  EXPECT_FLOAT_EQ(p.volume, 0.7f);
  EXPECT_FLOAT_EQ(p.pitch, 0.6f);
  EXPECT_FALSE(p.loop);
  const auto copies = Copies("EffectClip");
  ASSERT_EQ(copies.size(), 1u);
  // Copies hang under the manager's transform, so they belong to its part of the scene and not to
  // the root.
  EXPECT_EQ(copies[0]->transform()->parent(), audio->transform());
  ASSERT_EQ(audio->effects.size(), 1u);
  EXPECT_TRUE(audio->effects[0]->isPlaying());
}

TEST_F(AudioManagerTest, MutedEffectsPlayNothingButPlayLatterStillPlays) {
  AudioManager* audio = AudioManager::Instance();
  audio->MuteEffect(true);
  EXPECT_TRUE(Profile().MuteEffect);
  audio->PlaySound(AudioType::爆炸, 1);
  audio->PlaySound(AudioType::胜利, 1);
  // Two frames pass so that a play put off to a later frame would be caught as well.
  Step(2);
  EXPECT_TRUE(Backend().played().empty());
  EXPECT_TRUE(Copies("EffectClip").empty()) << "a muted sound must not even take a source";

  // The delay is 0.5 s: nothing may be heard at 0.4 s, and the clip must have started by 0.6 s.
  // The effects are still muted here, and PlayLatter plays regardless.
  audio->PlayLatter(audio->ClipOf(AudioType::失败), 0.5f);
  Advance(0.4);
  EXPECT_TRUE(Backend().played().empty());
  Advance(0.2);
  ASSERT_EQ(PlayedClips(), std::vector<std::string>{"失败"});
  EXPECT_FLOAT_EQ(Backend().played()[0].volume, Profile().EffectVolume);
  // Guards the check above it, which would also hold if both volumes were 0.
  EXPECT_GT(Backend().played()[0].volume, 0.0f);
}

TEST_F(AudioManagerTest, TwoEffectsOfOneTypeTogetherUseTwoSources) {
  AudioManager* audio = AudioManager::Instance();
  audio->PlaySound(AudioType::SR01, 1);
  // The first sound is still playing, so its copy is not free and the pool has to supply a second
  // one; restarting the first would cut it short.
  audio->PlaySound(AudioType::SR01, 1);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"SR01", "SR01"}));
  const auto copies = Copies("EffectClip");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], copies[1]);
  ASSERT_EQ(audio->effects.size(), 2u);
  EXPECT_TRUE(audio->effects[0]->isPlaying());
  EXPECT_TRUE(audio->effects[1]->isPlaying());
}

TEST_F(AudioManagerTest, ACopyGoesBackToThePoolWhenItsClipEnds) {
  AudioManager* audio = AudioManager::Instance();
  const float length = audio->ClipOf(AudioType::GetBullet)->length();
  audio->PlaySound(AudioType::GetBullet, 1);
  ASSERT_EQ(ActiveCopies("EffectClip"), 1u);
  // The two advances bracket the end of the clip: 0.05 s before it the copy is still out, and 0.05
  // s after it the copy is back.
  Advance(length - 0.05);
  EXPECT_EQ(ActiveCopies("EffectClip"), 1u) << "given back before the clip ended";
  Advance(0.1);
  EXPECT_EQ(ActiveCopies("EffectClip"), 0u);

  // The freed copy is the one the next sound gets.
  audio->PlaySound(AudioType::Go, 1);
  // The total stays at 1, which shows that the pool handed out the idle copy instead of making
  // another.
  EXPECT_EQ(Copies("EffectClip").size(), 1u);
  EXPECT_EQ(ActiveCopies("EffectClip"), 1u);
  EXPECT_EQ(audio->effects.size(), 1u) << "a reused source is remembered once";
}

TEST_F(AudioManagerTest, ASlowedClipKeepsItsCopyUntilItHasFinished) {
  AudioManager* audio = AudioManager::Instance();
  const float length = audio->ClipOf(AudioType::爆炸)->length();
  audio->PlaySound(AudioType::爆炸, 0.6f);  // the rocket's explosion
  // At pitch 0.6 a clip lasts length / 0.6, about 1.67 times its length. This point is past the
  // normal end but before the slowed one, which needs a clip longer than 0.075 s.
  Advance(length + 0.05);
  EXPECT_EQ(ActiveCopies("EffectClip"), 1u) << "cut off while still sounding";
  EXPECT_TRUE(audio->effects[0]->isPlaying());
  // Adds up to length / 0.6 + 0.05 s since the start, just past the slowed end, so the copy must
  // be back by now.
  Advance(length / 0.6 - length);
  EXPECT_EQ(ActiveCopies("EffectClip"), 0u);
}

TEST_F(AudioManagerTest, VolumeAndMuteChangesReachUsedSources) {
  AudioManager* audio = AudioManager::Instance();
  audio->PlaySound(AudioType::爆头, 1);
  audio->PlaySound(AudioType::打雷, 1);
  ASSERT_EQ(audio->effects.size(), 2u);

  audio->ChangeEffectVolume(0.3f);
  EXPECT_FLOAT_EQ(Profile().EffectVolume, 0.3f);
  // The sources take the new volume within the call, with no frame in between.
  for (auto& s : audio->effects) EXPECT_FLOAT_EQ(s->volume, 0.3f);
  // A source's volume reaches its backend voice on a frame update, so one step has to pass before
  // the voices are read.
  Step();
  // The backend hears it too: voices 1 and 2 are the two sounds of this fresh engine.
  for (engine::VoiceId id : {1u, 2u}) {
    const auto* voice = Backend().FindVoice(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.gain, 0.3f);
  }

  // Muting sets the sources to 0 but leaves the stored EffectVolume alone, which is what lets
  // unmuting bring a level back.
  audio->MuteEffect(true);
  for (auto& s : audio->effects) EXPECT_FLOAT_EQ(s->volume, 0.0f);
  audio->ChangeEffectVolume(0.5f);  // stored, but a muted source stays silent
  EXPECT_FLOAT_EQ(Profile().EffectVolume, 0.5f);
  for (auto& s : audio->effects) EXPECT_FLOAT_EQ(s->volume, 0.0f);
  audio->MuteEffect(false);
  EXPECT_FALSE(Profile().MuteEffect);
  // The level that returns is 0.5, stored during the mute, and not the 0.3 the sources had before
  // it.
  for (auto& s : audio->effects) EXPECT_FLOAT_EQ(s->volume, 0.5f);
}

TEST_F(AudioManagerTest, PlayLatterOnAReusedMutedCopyPlaysAtNormalPitchAndVolume) {
  AudioManager* audio = AudioManager::Instance();
  Profile().EffectVolume = 0.8f;
  AudioClip* clip = audio->ClipOf(AudioType::FINISH);
  // Leaves the copy with two unusual values, pitch 0.6 here and volume 0 from the mute below,
  // which the next user of that copy must not inherit.
  audio->PlaySound(AudioType::FINISH, 0.6f);
  audio->MuteEffect(true);  // the copy's volume is now 0
  // Waits for the slowed length. A muted source still runs to its end, and its copy is given back
  // as usual.
  Advance(clip->length() / 0.6 + 0.1);
  ASSERT_EQ(ActiveCopies("EffectClip"), 0u);

  // Empties the record, so index 0 below is the delayed sound and not the first one.
  Backend().ClearPlayed();
  audio->PlayLatter(clip, 0);
  // Even with a delay of 0 the sound is started from a later frame, so time has to move before it
  // is checked.
  Step(2);
  ASSERT_EQ(Backend().played().size(), 1u);
  EXPECT_FLOAT_EQ(Backend().played()[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(Backend().played()[0].pitch, 1.0f);
  // Still a single copy: without this the test could pass on a fresh source, whose pitch and
  // volume were not touched.
  EXPECT_EQ(Copies("EffectClip").size(), 1u);
  Advance(clip->length() + 0.1);
  EXPECT_EQ(ActiveCopies("EffectClip"), 0u);
}

TEST_F(AudioManagerTest, MusicPlaysOnOneLoopingSource) {
  AudioManager* audio = AudioManager::Instance();
  // The handle stays empty until the first ChangeBgm, so code that uses bgm has to allow for no
  // music source.
  EXPECT_FALSE(audio->bgm);
  audio->ChangeBgm(AudioType::主界面BGM);
  ASSERT_TRUE(audio->bgm);
  // Kept as a plain pointer so that the next change can be shown to reuse this very source.
  AudioSource* music = audio->bgm.Get();
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  Advance(1.0);

  audio->ChangeBgm(AudioType::奖励关音乐);
  EXPECT_EQ(audio->bgm.Get(), music);
  EXPECT_EQ(Copies("BgmClip").size(), 1u);
  ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"主界面BGM", "奖励关音乐"}));
  EXPECT_TRUE(Backend().played()[1].loop);
  // The first track had run for 1 s by then. The new one starts at 0 and does not take over that
  // position.
  EXPECT_FLOAT_EQ(Backend().played()[1].startTime, 0.0f);

  audio->PauseBGM();
  EXPECT_FALSE(music->isPlaying());
  // Time goes by while paused. It must not count towards the position, so the last recorded start
  // is still 0 after resuming.
  Advance(0.5);
  audio->ResumeBGM();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Backend().played().back().clip, "奖励关音乐");
  EXPECT_FLOAT_EQ(Backend().played().back().startTime, 0.0f);
}

TEST_F(AudioManagerTest, UnmutingMusicRestoresTheStoredVolume) {
  AudioManager* audio = AudioManager::Instance();
  audio->ChangeBgm(AudioType::bgm);
  // One call writes both places, the profile and the live source; the two checks below look at
  // each.
  audio->ChangeBgmVolume(0.4f);
  EXPECT_FLOAT_EQ(Profile().BgmVolume, 0.4f);
  EXPECT_FLOAT_EQ(audio->bgm->volume, 0.4f);

  audio->MuteBgm(true);
  EXPECT_TRUE(Profile().MuteBgm);
  EXPECT_FLOAT_EQ(audio->bgm->volume, 0.0f);
  // The stage page sets the music volume every frame; that must not unmute it.
  audio->ChangeBgmVolume(0.6f);
  // The stored value follows the call even while muted, and the source stays at 0. Unmuting below
  // then picks up this 0.6.
  EXPECT_FLOAT_EQ(Profile().BgmVolume, 0.6f);
  EXPECT_FLOAT_EQ(audio->bgm->volume, 0.0f);

  audio->MuteBgm(false);
  EXPECT_FALSE(Profile().MuteBgm);
  EXPECT_FLOAT_EQ(audio->bgm->volume, 0.6f);  // the stored volume, not 1
}

TEST_F(AudioManagerTest, StoredMusicSettingsHoldFromTheFirstNote) {
  // Both values are in the profile before the manager is first asked for, as they would be after
  // an earlier run.
  Profile().MuteBgm = true;
  Profile().BgmVolume = 0.25f;
  AudioManager* audio = AudioManager::Instance();
  audio->MuteBgm(true);  // no source yet: only stored
  audio->ChangeBgm(AudioType::主界面BGM);
  ASSERT_EQ(Backend().played().size(), 1u);
  // The backend records the volume at the moment of playing, so 0 here means the track did not
  // start loud and get silenced a frame later.
  EXPECT_FLOAT_EQ(Backend().played()[0].volume, 0.0f);
  audio->MuteBgm(false);
  EXPECT_FLOAT_EQ(audio->bgm->volume, 0.25f);
}

TEST_F(AudioManagerTest, AMissingClipIsReportedOnceAndPlaysNothing) {
  AudioManager* audio = AudioManager::Instance();
  // Overwrites the entry loaded at start-up, so the plays below find a null clip under a known
  // identifier.
  audio->clipDic[AudioType::蝙蝠] = nullptr;  // as if its file were not shipped
  errorLines.clear();
  audio->PlaySound(AudioType::蝙蝠, 1);
  audio->PlaySound(AudioType::蝙蝠, 1);
  audio->ChangeBgm(AudioType::蝙蝠);
  Step();
  EXPECT_TRUE(Backend().played().empty());
  EXPECT_TRUE(Copies("EffectClip").empty());
  // Three requests, two for an effect and one for music, leave one line: the report is made once
  // per identifier, not once per call.
  ASSERT_EQ(errorLines.size(), 1u);
  EXPECT_NE(errorLines[0].find("蝙蝠"), std::string::npos) << errorLines[0];
  audio->PlaySound(AudioType::切换, 1);  // the others are unaffected
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"切换"});
}

TEST_F(AudioManagerTest, MissingTemplatesAreReportedAndNothingPlays) {
  // Registering the same paths again replaces what SetUp registered. It must come before the first
  // Instance call, which looks the templates up and logs the two misses checked below.
  engine::Resources::RegisterPrefab(AudioManager::kEffectTemplatePath, [] { return nullptr; });
  engine::Resources::RegisterPrefab(AudioManager::kBgmTemplatePath, [] { return nullptr; });
  AudioManager* audio = AudioManager::Instance();
  EXPECT_TRUE(Logged("Assets file path not be found in Resources: Prefabs/Sound/EffectClip"));
  EXPECT_TRUE(Logged("Assets file path not be found in Resources: Prefabs/Sound/BgmClip"));
  // From here each kind of call is made with no template to copy from; they must do nothing and
  // must not fail.
  audio->PlaySound(AudioType::胜利, 1);
  audio->PlayLatter(audio->ClipOf(AudioType::胜利), 0);
  audio->ChangeBgm(AudioType::bgm);
  audio->ChangeBgmVolume(0.5f);
  audio->PauseBGM();
  audio->ResumeBGM();
  Step(3);
  EXPECT_TRUE(Backend().played().empty());
  // Settings do not depend on a source: the volume is stored although there is nothing to apply it
  // to.
  EXPECT_FLOAT_EQ(Profile().BgmVolume, 0.5f);
}

}  // namespace
