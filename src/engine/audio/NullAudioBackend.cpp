/*
 * Simulates playback by bookkeeping: each voice is a clip's length, a position in it and its
 * latest settings, kept in a map by id. Update moves the positions on and erases voices that reach
 * their end, so an id missing from the map means stopped, and later calls with it have no effect.
 * The record of starts is separate and outlives the voices.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace engine {

VoiceId NullAudioBackend::StartVoice(const AudioClip& clip, float startTime, const VoiceSettings& settings) {
  // Ids count up from 1, because sources take 0 to mean no voice.
  const VoiceId id = nextId_++;
  Voice v;
  v.clip = clip.name();
  v.length = clip.length();
  // A start beyond the clip is placed at its end, so the voice finishes, or wraps if it loops, on
  // the next unpaused Update.
  v.time = std::clamp(static_cast<double>(startTime), 0.0, v.length);
  v.settings = settings;
  voices_.emplace(id, v);
  played_.push_back(Played{v.clip, settings.gain, settings.pitch, settings.loop, static_cast<float>(v.time),
                           Time::unscaledTime()});
  return id;
}

void NullAudioBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudioBackend::StopVoice(VoiceId voice) { voices_.erase(voice); }

VoiceState NullAudioBackend::GetVoiceState(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return VoiceState::Stopped;
  return it->second.settings.paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullAudioBackend::GetVoiceTime(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : static_cast<float>(it->second.time);
}

void NullAudioBackend::SetVoiceTime(VoiceId voice, float seconds) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.time = std::clamp(static_cast<double>(seconds), 0.0, it->second.length);
  }
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Update(float deltaTime) {
  if (listener_.paused) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.settings.paused) {
      ++it;
      continue;
    }
    // Negative pitch counts as 0 and holds the position. At pitch 2, a step of 0.5 s moves the
    // voice by 1 s.
    v.time += static_cast<double>(deltaTime) * std::max(0.0f, v.settings.pitch);
    bool ended = false;
    // A microsecond's slack absorbs the rounding of the frame steps.
    if (v.time + 1e-6 >= v.length) {
      // A looping voice of a clip with no samples would loop forever without sounding: end it.
      if (v.settings.loop && v.length > 0) {
        // Keeps the overshoot so loops stay in time: 2.25 s in a clip of 1 s becomes 0.25 s.
        v.time = std::fmod(v.time, v.length);
        // The slack can count 0.9999995 s of a 1 s clip as its end, and fmod leaves that value as
        // it is; without this the same loop end would be reached twice.
        if (v.time + 1e-6 >= v.length) v.time = 0;
      } else {
        ended = true;
      }
    }
    // erase returns the next element, so the loop carries on without touching the erased one.
    it = ended ? voices_.erase(it) : std::next(it);
  }
}

}  // namespace engine
