/*
 * Turns a source's fields into voice settings and drives one main voice, plus a list of one-shot
 * voices, on the current backend. Play and PlayOneShot start voices and stamp the source with the
 * subsystem's serial. Backend() returns the backend only while that stamp matches, so ids from a
 * replaced backend are not used on its successor. Sync carries field changes to the live voices
 * and drops the ended ones; Pause and UnPause push settings themselves.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

AudioSource::~AudioSource() {
  if (AudioBackend* b = Backend()) {
    if (voice_) b->StopVoice(voice_);
    for (const OneShot& o : oneShots_) b->StopVoice(o.voice);
  }
}

void AudioSource::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("clip", clip);
  r.Field("volume", volume);
  r.Field("pitch", pitch);
  r.Field("loop", loop);
  r.Field("mute", mute);
  r.Field("playOnAwake", playOnAwake);
  r.Field("spatialBlend", spatialBlend);
  r.Field("minDistance", minDistance);
  r.Field("maxDistance", maxDistance);
}

void AudioSource::OnEnable() {
  if (AudioSubsystem* s = AudioSubsystem::Current()) s->AddSource(this);
  if (playOnAwake && clip) Play();
}

// Stop also clears the pause and the chosen start time, so a source enabled again begins afresh.
void AudioSource::OnDisable() {
  Stop();
  if (AudioSubsystem* s = AudioSubsystem::CurrentIfExists()) s->RemoveSource(this);
}

AudioBackend* AudioSource::Backend() const {
  AudioSubsystem* s = AudioSubsystem::CurrentIfExists();
  // Serials start at 1 and voiceSerial_ at 0, so a source that has not played yet gets null here
  // too.
  if (!s || s->serial() != voiceSerial_) return nullptr;
  return &s->backend();
}

VoiceSettings AudioSource::SettingsFor(float volumeScale) const {
  VoiceSettings v;
  // Only the volume is capped at 1; the scale is just kept from going negative, so volume 0.5 with
  // scale 3 gives gain 1.5. With 0 as the first argument, std::max also turns a NaN scale into 0.
  v.gain = mute ? 0.0f : Clamp01(volume) * std::max(0.0f, volumeScale);
  v.pitch = std::isnan(pitch) ? 0.0f : pitch;
  v.loop = loop;
  v.paused = paused_;
  v.spatialBlend = Clamp01(spatialBlend);
  v.position = transform() ? transform()->position() : Vector3();
  v.minDistance = std::max(0.0f, minDistance);
  // Keeps the range ordered: a minimum of 5 with a maximum of 2 gives 5 and 5.
  v.maxDistance = std::max(v.minDistance, maxDistance);
  return v;
}

void AudioSource::Play() {
  AudioClip* c = clip.Get();
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Log::Warn("Can not play a disabled audio source ({})",
              gameObject() ? gameObject()->name() : std::string("?"));
    return;
  }
  AudioSubsystem* audio = AudioSubsystem::Current();
  if (!audio) return;
  if (AudioBackend* b = Backend()) {
    // Only the main voice is replaced; one-shots on the same backend play on.
    if (voice_) b->StopVoice(voice_);
  } else {
    // These ids belong to no current voice and would look valid once the new serial is stamped
    // below. voice_ needs no reset, as it is overwritten.
    oneShots_.clear();
  }
  voiceSerial_ = audio->serial();
  // Must come before SettingsFor, which reads it; otherwise the new voice would start paused.
  // One-shots share the flag, so they resume at the next Sync.
  paused_ = false;
  voice_ = audio->backend().StartVoice(*c, startTime_, SettingsFor(1));
  // The chosen start time serves one Play; the next one starts at 0 unless SetTime is called
  // again.
  startTime_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warn("PlayOneShot was called with a null AudioClip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warn("Can not play a disabled audio source ({})",
              gameObject() ? gameObject()->name() : std::string("?"));
    return;
  }
  AudioSubsystem* audio = AudioSubsystem::Current();
  if (!audio) return;
  // Old ids have to go before the new serial is stamped, or Backend() would accept them as voices
  // of the current backend.
  if (!Backend()) {
    voice_ = 0;
    oneShots_.clear();
  }
  voiceSerial_ = audio->serial();
  // The pause flag is left alone here, so a one-shot on a paused source is started paused and
  // waits for UnPause or Play.
  VoiceSettings settings = SettingsFor(volumeScale);
  settings.loop = false;
  // An id of 0 means no voice was started, so there is nothing to track.
  if (const VoiceId id = audio->backend().StartVoice(*oneShot, 0, settings)) {
    oneShots_.push_back(OneShot{id, volumeScale});
  }
}

void AudioSource::Stop() {
  if (AudioBackend* b = Backend()) {
    if (voice_) b->StopVoice(voice_);
    for (const OneShot& o : oneShots_) b->StopVoice(o.voice);
  }
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
  startTime_ = 0;
}

void AudioSource::Pause() {
  // Set even when nothing plays, so it also holds one-shots started later.
  paused_ = true;
  // Applied at once, so isPlaying turns false in the same frame.
  if (AudioBackend* b = Backend()) {
    if (voice_) b->UpdateVoice(voice_, SettingsFor(1));
    for (const OneShot& o : oneShots_) {
      VoiceSettings s = SettingsFor(o.volumeScale);
      s.loop = false;
      b->UpdateVoice(o.voice, s);
    }
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioBackend* b = Backend()) {
    if (voice_) b->UpdateVoice(voice_, SettingsFor(1));
    for (const OneShot& o : oneShots_) {
      VoiceSettings s = SettingsFor(o.volumeScale);
      s.loop = false;
      b->UpdateVoice(o.voice, s);
    }
  }
}

bool AudioSource::isPlaying() const {
  const AudioBackend* b = Backend();
  if (!b) return false;
  // Asks the backend rather than trusting voice_, which stays set after the sound ends until the
  // next Sync clears it.
  if (voice_ && b->GetVoiceState(voice_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& o) { return b->GetVoiceState(o.voice) == VoiceState::Playing; });
}

float AudioSource::time() const {
  const AudioBackend* b = Backend();
  // A paused voice still reports its own position. Once it has stopped, the result is the time the
  // next Play would start from.
  if (b && voice_ && b->GetVoiceState(voice_) != VoiceState::Stopped) return b->GetVoiceTime(voice_);
  return startTime_;
}

void AudioSource::SetTime(float seconds) {
  if (std::isnan(seconds)) return;
  AudioBackend* b = Backend();
  if (b && voice_ && b->GetVoiceState(voice_) != VoiceState::Stopped) {
    b->SetVoiceTime(voice_, seconds);
  } else {
    // Only the lower bound is applied, because the clip may still change before Play; the upper
    // limit is left to the backend.
    startTime_ = std::max(0.0f, seconds);
  }
}

void AudioSource::Sync(AudioSubsystem& audio) {
  if (voiceSerial_ != audio.serial()) {
    // The backend was replaced; what this source played went with it.
    voice_ = 0;
    oneShots_.clear();
    return;
  }
  AudioBackend& b = audio.backend();
  if (voice_) {
    // Checked before the clip, so a voice that already ended is just forgotten and not stopped
    // again.
    if (b.GetVoiceState(voice_) == VoiceState::Stopped) {
      voice_ = 0;
    } else if (!clip) {
      // The clip was destroyed under a playing sound.
      b.StopVoice(voice_);
      voice_ = 0;
    } else {
      b.UpdateVoice(voice_, SettingsFor(1));
    }
  }
  // Ended one-shots are removed first, so the loop below updates only voices that were still live.
  std::erase_if(oneShots_, [&](const OneShot& o) { return b.GetVoiceState(o.voice) == VoiceState::Stopped; });
  for (const OneShot& o : oneShots_) {
    VoiceSettings s = SettingsFor(o.volumeScale);
    s.loop = false;
    b.UpdateVoice(o.voice, s);
  }
}

}  // namespace engine
