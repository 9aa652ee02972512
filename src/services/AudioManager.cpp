#include "services/AudioManager.h"

#include <algorithm>
#include <string>

#include "battle/GameObjectPool.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "profile/SaveData.h"
#include "services/AssetManager.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Handle;
using engine::Log;

namespace {

// How long a copy stays out of the pool: the clip's length at this pitch. A slowed-down clip
// (the rocket explosion at 0.6) lasts longer than its length; a held one (pitch 0 or below)
// never ends, so it gets the plain length.
float PlayingTime(const AudioClip& clip, float pitch) {
  return pitch > 0.01f ? clip.length() / pitch : clip.length();
}

}  // namespace

SaveData& AudioManager::saveData() { return SaveData::Instance(); }

void AudioManager::Awake() {
  effectClip = AssetManager::LoadAssetsFormResource<GameObject>(kEffectTemplatePath);
  bgmClip = AssetManager::LoadAssetsFormResource<GameObject>(kBgmTemplatePath);
  for (int i = 0; i < kAudioTypeCount; ++i) {
    const auto type = static_cast<AudioType>(i);
    AudioClip* clip =
        AssetManager::LoadAssetsFormResource<AudioClip>("Audio/" + std::string(AudioTypeName(type)));
    clipDic[type] = clip;
    if (!clip) ReportMissingClip(type);
  }
  (void)saveData();  // loaded now rather than at the first sound
}

AudioClip* AudioManager::ClipOf(AudioType type) const {
  auto it = clipDic.find(type);
  return it == clipDic.end() ? nullptr : it->second.Get();
}

void AudioManager::ReportMissingClip(AudioType type) {
  // Once per member: a missing gunshot must not flood the log at every shot.
  if (!reportedMissing_.insert(type).second) return;
  Log::Error("AudioManager: no clip for AudioType {} ({}); it plays nothing", static_cast<int>(type),
             AudioTypeName(type));
}

void AudioManager::Remember(AudioSource* source) {
  std::erase_if(effects, [](const Handle<AudioSource>& h) { return h == nullptr; });
  if (std::find(effects.begin(), effects.end(), source) == effects.end()) effects.emplace_back(source);
}

AudioSource* AudioManager::PlayEffect(AudioClip* clip, float pitch, float volume) {
  GameObject* prefab = effectClip.Get();
  if (!prefab) return nullptr;  // reported when the template failed to load
  GameObjectPool* pool = GameObjectPool::Instance();
  GameObject* copy = pool->CreateObject(prefab, transform());
  if (!copy) return nullptr;
  auto* source = copy->GetComponent<AudioSource>();
  if (!source) {
    Log::Error("AudioManager: the template {} has no AudioSource", kEffectTemplatePath);
    pool->CloseGameObjectImmediately(copy);
    return nullptr;
  }
  source->clip = clip;
  source->pitch = pitch;
  source->volume = volume;
  source->Play();
  Remember(source);
  pool->CloseGameObjectDelay(copy, PlayingTime(*clip, pitch));
  return source;
}

void AudioManager::PlaySound(AudioType type, float pitch) {
  const SaveData& profile = saveData();
  if (profile.MuteEffect) return;
  AudioClip* clip = ClipOf(type);
  if (!clip) {
    ReportMissingClip(type);
    return;
  }
  PlayEffect(clip, pitch, profile.EffectVolume);
}

void AudioManager::PlayLatter(AudioClip* ac, float delay) {
  if (!ac) {
    Log::Error("AudioManager: PlayLatter was given no clip");
    return;
  }
  StartCoroutine([](AudioManager* self, Handle<AudioClip> clip, float wait) -> engine::Routine {
    co_await engine::WaitForSeconds(wait);
    // The routine ends with this manager, so `self` is alive here.
    if (AudioClip* c = clip.Get()) {
      // A reused copy keeps the last sound's pitch and volume (0 if it was muted); this sound
      // ignores the mute flag, so it plays at normal pitch and the stored effect volume.
      self->PlayEffect(c, 1, saveData().EffectVolume);
    }
  }(this, Handle<AudioClip>(ac), delay));
}

void AudioManager::ChangeBgm(AudioType type) {
  AudioClip* clip = ClipOf(type);
  if (!clip) {
    ReportMissingClip(type);
    return;
  }
  if (!bgm) {
    GameObject* prefab = bgmClip.Get();
    if (!prefab) return;  // reported when the template failed to load
    GameObject* copy = GameObjectPool::Instance()->CreateObject(prefab, transform());
    if (!copy) return;
    bgm = copy->GetComponent<AudioSource>();
    if (!bgm) {
      Log::Error("AudioManager: the template {} has no AudioSource", kBgmTemplatePath);
      return;
    }
    // The stored mute flag and volume hold from the first note, not only after a change.
    const SaveData& profile = saveData();
    bgm->volume = profile.MuteBgm ? 0.0f : profile.BgmVolume;
  }
  bgm->clip = clip;
  bgm->Play();
}

void AudioManager::ChangeEffectVolume(float vol) {
  SaveData& profile = saveData();
  profile.EffectVolume = vol;
  const float applied = profile.MuteEffect ? 0.0f : vol;
  for (auto& h : effects) {
    if (AudioSource* s = h.Get()) s->volume = applied;
  }
}

void AudioManager::ChangeBgmVolume(float vol) {
  SaveData& profile = saveData();
  profile.BgmVolume = vol;
  if (AudioSource* s = bgm.Get()) s->volume = profile.MuteBgm ? 0.0f : vol;
}

void AudioManager::MuteEffect(bool mute) {
  SaveData& profile = saveData();
  profile.MuteEffect = mute;
  const float applied = mute ? 0.0f : profile.EffectVolume;
  for (auto& h : effects) {
    if (AudioSource* s = h.Get()) s->volume = applied;
  }
}

void AudioManager::MuteBgm(bool mute) {
  SaveData& profile = saveData();
  profile.MuteBgm = mute;
  if (AudioSource* s = bgm.Get()) s->volume = mute ? 0.0f : profile.BgmVolume;
}

void AudioManager::PauseBGM() {
  if (AudioSource* s = bgm.Get()) s->Stop();
}

void AudioManager::ResumeBGM() {
  if (AudioSource* s = bgm.Get()) s->Play();
}
