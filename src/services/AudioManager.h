#pragma once
#include <map>
#include <set>
#include <vector>

#include "battle/MonoSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "services/AudioType.h"

class SaveData;

// The run's sound service. Effects play once on pooled copies of the effect template, which go
// back to the pool when their clip ends; music plays on one source made from the music
// template at the first ChangeBgm. Volumes and mute flags live in the player profile.
class AudioManager final : public MonoSingleton<AudioManager> {
 public:
  static constexpr const char* kEffectTemplatePath = "Prefabs/Sound/EffectClip";
  static constexpr const char* kBgmTemplatePath = "Prefabs/Sound/BgmClip";

  // Loads the two templates and the clip of every AudioType member.
  void Awake() override;

  // Plays the clip of `type` once at `pitch`, unless effects are muted.
  void PlaySound(AudioType type, float pitch = 1);
  // Plays the clip of `type` on the music source, from its start.
  void ChangeBgm(AudioType type);
  // Store a volume in the profile and apply it to the sources (a muted kind stays silent).
  void ChangeEffectVolume(float vol);
  void ChangeBgmVolume(float vol);
  // Store a mute flag in the profile; unmuting restores the stored volume.
  void MuteEffect(bool mute);
  void MuteBgm(bool mute);
  // Stop the music and start it again from the beginning.
  void PauseBGM();
  void ResumeBGM();
  // Plays `ac` once after `delay` seconds of game time, whether effects are muted or not.
  void PlayLatter(engine::AudioClip* ac, float delay);

  // The clip of a member, null when its file was missing.
  [[nodiscard]] engine::AudioClip* ClipOf(AudioType type) const;

  std::map<AudioType, engine::Handle<engine::AudioClip>> clipDic;
  engine::Handle<engine::GameObject> effectClip;
  engine::Handle<engine::GameObject> bgmClip;
  engine::Handle<engine::AudioSource> bgm;
  // Every effect source that has been used, so volume changes reach it.
  std::vector<engine::Handle<engine::AudioSource>> effects;

 private:
  [[nodiscard]] static SaveData& saveData();
  // A pooled effect copy under this manager playing `clip`, given back when it has finished.
  engine::AudioSource* PlayEffect(engine::AudioClip* clip, float pitch, float volume);
  void Remember(engine::AudioSource* source);
  void ReportMissingClip(AudioType type);

  std::set<AudioType> reportedMissing_;
};
