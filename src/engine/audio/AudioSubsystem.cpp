/*
 * Owns the audio backend and the lists of enabled sources and listeners, and ties them to the
 * frame. OnInput sends the listener's state and then advances the backend; OnLateUpdateDone syncs
 * the sources, compacts both lists and sends the listener again. Removing a component only nulls
 * its entry, so positions in the lists stay put until that compaction.
 */
#include "engine/audio/AudioSubsystem.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The counter is shared by the whole process, so subsystems of different engines do not get the
// same serial. The first value is 1, which leaves 0 for sources that have not played.
uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

template <class T>
void Compact(std::vector<Handle<T>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const Handle<T>& h) { return !h.Get(); }), v.end());
}

// An item already listed keeps its place. One that was removed had its entry nulled, so it is
// appended at the end, which keeps the list in order of enabling.
template <class T>
void AddOnce(std::vector<Handle<T>>& v, T* item) {
  for (const auto& h : v) {
    if (h.Get() == item) return;
  }
  v.emplace_back(item);
}

template <class T>
void ClearInPlace(std::vector<Handle<T>>& v, T* item) {
  for (auto& h : v) {
    if (h.Get() == item) h = nullptr;
  }
}

}  // namespace

AudioSubsystem::AudioSubsystem() : backend_(std::make_unique<NullAudioBackend>()), serial_(NextSerial()) {}

AudioSubsystem::~AudioSubsystem() = default;

AudioSubsystem* AudioSubsystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetOrAddSubsystem<AudioSubsystem>() : nullptr;
}

AudioSubsystem* AudioSubsystem::CurrentIfExists() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSubsystem<AudioSubsystem>() : nullptr;
}

void AudioSubsystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  backend_ = std::move(backend);
  // Sources still hold voice ids of the old backend; the new serial is what makes them drop those
  // ids.
  serial_ = NextSerial();
  backend_->SetListener(CurrentListener());
}

NullAudioBackend* AudioSubsystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void AudioSubsystem::OnInput() {
  // Sent before Update, so a global pause or its release already counts for this frame's step.
  backend_->SetListener(CurrentListener());
  backend_->Update(Time::unscaledDeltaTime());
}

void AudioSubsystem::OnLateUpdateDone() {
  // Sources enabled during the loop are synced next frame.
  const size_t n = sources_.size();
  // Goes by index because a source added during the loop may reallocate the vector, which would
  // invalidate iterators.
  for (size_t i = 0; i < n; ++i) {
    AudioSource* s = sources_[i].Get();
    if (s && !s->IsMarkedForDestroy()) SafeCall("AudioSource", [&] { s->Sync(*this); });
  }
  Compact(sources_);
  Compact(listeners_);
  backend_->SetListener(CurrentListener());
}

void AudioSubsystem::AddSource(AudioSource* source) { AddOnce(sources_, source); }

void AudioSubsystem::RemoveSource(AudioSource* source) { ClearInPlace(sources_, source); }

void AudioSubsystem::AddListener(AudioListener* listener) {
  AddOnce(listeners_, listener);
  const auto active = std::count_if(listeners_.begin(), listeners_.end(), [](const Handle<AudioListener>& h) {
    return h.Get() && h->isActiveAndEnabled();
  });
  // The warning is given once per subsystem, however often listeners are added later.
  if (active > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    Log::Warn("Audio: {} audio listeners are active; using the one enabled last", active);
  }
}

void AudioSubsystem::RemoveListener(AudioListener* listener) { ClearInPlace(listeners_, listener); }

AudioListener* AudioSubsystem::activeListener() const {
  // Searches from the back, where the listener enabled last stands, and falls back to earlier ones
  // when that one is inactive or about to be destroyed.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    AudioListener* l = it->Get();
    if (l && l->isActiveAndEnabled() && !l->IsMarkedForDestroy()) return l;
  }
  return nullptr;
}

ListenerSettings AudioSubsystem::CurrentListener() const {
  ListenerSettings s;
  if (AudioListener* l = activeListener()) {
    s.position = l->transform()->position();
    s.rotation = l->transform()->rotation();
  } else if (listenerFallback_) {
    // Locals keep a half-written pose out of the result when the fallback returns false; the
    // default pose is then used. Volume and pause apply in either case.
    Vector3 p;
    Quaternion r = Quaternion::identity();
    if (listenerFallback_(p, r)) {
      s.position = p;
      s.rotation = r;
    }
  }
  s.volume = AudioListener::volume();
  s.paused = AudioListener::pause();
  return s;
}

}  // namespace engine
