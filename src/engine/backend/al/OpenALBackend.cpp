/*
 * Plays engine voices through OpenAL sources, or as silent clocks when no source could be had.
 * Create and CreateLoopback open a device and context and hand them over in an Impl, whose buffer
 * map, voice map and source pool the other methods share. StartVoice uploads the clip on first use
 * and takes a source, then Apply pushes the settings and starts playback. Update must be called
 * regularly: it mixes for a loopback device, advances the silent clocks, drops ended voices and at
 * last deletes unused buffers. OpenAL calls act on the current context, so methods that touch it
 * call MakeCurrent first.
 */
#include "engine/backend/al/OpenALBackend.h"

#if __has_include(<al.h>)
#include <al.h>
#include <alc.h>
#include <alext.h>
#else
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/al/WavRecorder.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The engine is left-handed (+z forward), OpenAL right-handed (-z forward): mirror z.
void ToAl(const Vector3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Slot in the high half, generation in the low half: slot 3, generation 2 gives
// 0x0000000300000002. A slot whose generation has changed therefore misses the buffer uploaded for
// its former clip.
uint64_t KeyOf(const AudioClip& clip) {
  return (static_cast<uint64_t>(clip.registrySlot()) << 32) | clip.registryGeneration();
}

}  // namespace

// Owns the device, the context and what was created in them. A source is either held by one voice
// or listed in freeSources, and allSources keeps both kinds for the destructor.
struct OpenALBackend::Impl {
  struct Buffer {
    ALuint id = 0;
    Handle<AudioClip> clip;
    // Voices whose source holds this buffer. OpenAL refuses to delete a buffer that is still
    // attached, so Update waits for zero.
    int users = 0;
  };
  // While source is set, OpenAL keeps the playback position; while it is 0, Update advances
  // virtualTime instead. Both virtualTime and length are in seconds.
  struct Voice {
    ALuint source = 0;  // 0: virtual
    uint64_t buffer = 0;
    double length = 0;
    double virtualTime = 0;
    VoiceSettings settings;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int frequency = 44100;
  // Upper bound for the pool; AcquireSource lowers it when the device refuses to make another
  // source.
  int maxSources = kMaxSources;
  LPALCRENDERSAMPLESSOFT render = nullptr;

  // References into an unordered_map survive later insertions, so the pointer BufferFor returns
  // stays valid until Update erases that entry.
  std::unordered_map<uint64_t, Buffer> buffers;
  std::unordered_map<VoiceId, Voice> voices;
  std::vector<ALuint> freeSources;
  int createdSources = 0;
  bool warnedSources = false;
  ListenerSettings listener;
  // Counts up and is not reset, so a stopped voice's id does not come to mean a newer voice.
  VoiceId nextId = 1;

  WavRecorder recorder;
  bool renderOnUpdate = false;
  // Fraction of a frame left over from the last mix, between 0 and 1.
  double renderCarry = 0;

  std::vector<ALuint> allSources;  // every source this context made, busy or free

  // Order matters: the recording is finished first, sources let go of their buffers before those
  // are deleted, and the context goes before its device. Null checks let a half-built Impl from a
  // failed Create clean up here too.
  ~Impl() {
    if (recorder.isOpen()) recorder.Close();
    if (context) {
      MakeCurrent();
      for (ALuint s : allSources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
      }
      if (!allSources.empty()) alDeleteSources(static_cast<ALsizei>(allSources.size()), allSources.data());
      for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // The current context is process-wide, so another backend may have replaced this one since the
  // last call.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // alGetError also clears the stored error. Callers that need to know which call failed therefore
  // read it once beforehand to discard an older one.
  bool Failed(const char* what) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return false;
    Log::Error("Audio: OpenAL {} failed (error {:#x})", what, e);
    return true;
  }

  // Returns the clip's shared buffer, uploading it on first use. Null means an empty clip or a
  // failed upload, and StartVoice then runs the voice virtually.
  Buffer* BufferFor(const AudioClip& clip) {
    const uint64_t key = KeyOf(clip);
    if (auto it = buffers.find(key); it != buffers.end()) return &it->second;
    if (clip.samples() == 0) return nullptr;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (Failed("alGenBuffers")) return nullptr;
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes over both channels: 1000 stereo frames are 2000 samples, so 4000 bytes.
    alBufferData(id, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
                 clip.frequency());
    if (Failed("alBufferData")) {
      alDeleteBuffers(1, &id);
      return nullptr;
    }
    // Entered in the map after the upload has succeeded, so a failed clip is tried again at its
    // next start.
    Buffer& b = buffers[key];
    b.id = id;
    b.clip = &clip;
    return &b;
  }

  // Prefers a returned source, then makes a new one while under maxSources. A result of 0 tells
  // the caller to go virtual; the warning is logged once per backend.
  ALuint AcquireSource() {
    if (!freeSources.empty()) {
      const ALuint s = freeSources.back();
      freeSources.pop_back();
      return s;
    }
    if (createdSources < maxSources) {
      alGetError();
      ALuint s = 0;
      alGenSources(1, &s);
      if (alGetError() == AL_NO_ERROR) {
        ++createdSources;
        allSources.push_back(s);
        return s;
      }
      // The device has fewer sources than it promised; do not ask again.
      maxSources = createdSources;
    }
    if (!warnedSources) {
      warnedSources = true;
      Log::Warn("Audio: all {} sources are busy; further sounds play silently", createdSources);
    }
    return 0;
  }

  // Returns the source to the pool and leaves the voice virtual; a second call does nothing.
  // Detaching the buffer goes with lowering its user count, which Update relies on before deleting
  // it.
  void Release(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    // Rewinding puts the source back to AL_INITIAL. ApplyPause starts sources that are initial or
    // paused, so one reused while still AL_STOPPED would stay silent and be dropped by Update as
    // ended.
    alSourceRewind(v.source);
    freeSources.push_back(v.source);
    v.source = 0;
    if (auto it = buffers.find(v.buffer); it != buffers.end()) --it->second.users;
  }

  [[nodiscard]] bool HeldPaused(const Voice& v) const { return v.settings.paused || listener.paused; }

  // Brings the source in line with the voice's and the listener's pause flags. A stopped source is
  // left alone, so changing the settings of a finished sound does not restart it.
  void ApplyPause(Voice& v) {
    if (!v.source) return;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (HeldPaused(v)) {
      if (state == AL_PLAYING) alSourcePause(v.source);
    } else if (state == AL_PAUSED || state == AL_INITIAL) {
      alSourcePlay(v.source);
    }
  }

  void Apply(Voice& v) {
    if (!v.source) return;
    const VoiceSettings& s = v.settings;
    const ALuint src = v.source;
    alSourcef(src, AL_GAIN, std::max(0.0f, s.gain));
    // Keeps the pitch from going negative, which OpenAL rejects.
    alSourcef(src, AL_PITCH, std::clamp(s.pitch, 0.0f, 255.0f));
    alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatialBlend >= 0.5f) {
      float p[3];
      ToAl(s.position, p);
      alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(src, AL_POSITION, p);
      alSourcef(src, AL_REFERENCE_DISTANCE, std::max(0.0f, s.minDistance));
      // Kept at or above the reference distance. With a minimum of 1 and a maximum of 10, the gain
      // is 1/4 at distance 4 and stays at 1/10 beyond 10, so a far voice gets quiet but not
      // silent.
      alSourcef(src, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
      alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      // A relative position of zero is the listener itself, and zero roll-off switches distance
      // attenuation off.
      alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(src, AL_POSITION, 0, 0, 0);
      alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // Last, so that a source started here begins with its gain, pitch and position already set.
    ApplyPause(v);
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<AudioBackend> OpenALBackend::Create(const std::string& deviceName) {
  auto silent = [] {
    Log::Info("Audio: no output device; running silent");
    return std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>());
  };
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return silent();
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  // No effect sends: the game uses no effects, and each of the device's voices keeps mixing
  // buffers for every send it may have.
  const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  impl->context = alcCreateContext(device, attrs);
  // Returning here destroys impl, which closes the device and any context it got.
  if (!impl->context || !alcMakeContextCurrent(impl->context)) return silent();
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  impl->frequency = rate > 0 ? rate : 44100;
  ALCint mono = 0, stereo = 0;
  alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
  alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
  // A device that reports no counts keeps the kMaxSources default; 255 mono plus 1 stereo is 256,
  // cut to 255.
  if (mono + stereo > 0) impl->maxSources = std::min(kMaxSources, mono + stereo);
  // The distance model belongs to the context, so it is set after the context is made current.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info("Audio: OpenAL on {} at {} Hz, {} sources", name ? name : "?", impl->frequency, impl->maxSources);
  return std::unique_ptr<AudioBackend>(new OpenALBackend(std::move(impl)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::CreateLoopback(int frequency, int maxSources) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Error("Audio: OpenAL has no loopback device");
    return nullptr;
  }
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!open) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->loopback = true;
  impl->frequency = frequency;
  // Extension functions are looked up at run time, since the library may lack them.
  impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(device, "alcIsRenderFormatSupportedSOFT"));
  if (!impl->render || !supported || !supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    Log::Error("Audio: the loopback device cannot mix stereo floats at {} Hz", frequency);
    return nullptr;
  }
  // 0 gives kMaxSources, 16 gives 16, and 1000 is cut to 255.
  const ALCint sources = maxSources > 0 ? std::min(maxSources, kMaxSources) : kMaxSources;
  // No HRTF and no limiter: the mix is plain panning and gain, the same on every machine.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          frequency,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          ALC_MONO_SOURCES,
                          sources,
                          ALC_STEREO_SOURCES,
                          0,
                          0};
  impl->context = alcCreateContext(device, attrs);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    Log::Error("Audio: cannot create a loopback context");
    return nullptr;
  }
  impl->maxSources = sources;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::string_view OpenALBackend::name() const { return impl_->loopback ? "openal-loopback" : "openal"; }

// Returns a new id even when the upload or the source fails; the voice then keeps time silently
// from the clamped start.
VoiceId OpenALBackend::StartVoice(const AudioClip& clip, float startTime, const VoiceSettings& settings) {
  Impl& m = *impl_;
  m.MakeCurrent();
  alGetError();  // an earlier call's error is not this start's
  Impl::Voice v;
  v.settings = settings;
  v.length = clip.length();
  v.virtualTime = std::clamp(static_cast<double>(startTime), 0.0, v.length);
  if (Impl::Buffer* b = m.BufferFor(clip)) {
    v.source = m.AcquireSource();
    if (v.source) {
      v.buffer = KeyOf(clip);
      ++b->users;
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b->id));
      // An offset set before play is where play starts.
      if (v.virtualTime > 0) alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(v.virtualTime));
      m.Apply(v);
      // On failure the source goes back to the pool and the voice carries on virtually from
      // virtualTime.
      if (m.Failed("starting a voice")) m.Release(v);
    }
  }
  const VoiceId id = m.nextId++;
  m.voices.emplace(id, v);
  return id;
}

void OpenALBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
  Impl& m = *impl_;
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return;
  m.MakeCurrent();
  it->second.settings = settings;
  m.Apply(it->second);
}

void OpenALBackend::StopVoice(VoiceId voice) {
  Impl& m = *impl_;
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return;
  m.MakeCurrent();
  m.Release(it->second);
  m.voices.erase(it);
}

VoiceState OpenALBackend::GetVoiceState(VoiceId voice) const {
  const Impl& m = *impl_;
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return VoiceState::Stopped;
  const Impl::Voice& v = it->second;
  if (!v.source) {
    // A non-looping voice of 2 seconds counts as stopped once its clock reaches 2; a looping one
    // of non-zero length does not stop.
    if (v.virtualTime >= v.length && !(v.settings.loop && v.length > 0)) return VoiceState::Stopped;
    return v.settings.paused ? VoiceState::Paused : VoiceState::Playing;
  }
  m.MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) return VoiceState::Stopped;
  if (state == AL_PLAYING) return VoiceState::Playing;
  // Held by the global pause only: still playing as far as the source is concerned.
  return v.settings.paused ? VoiceState::Paused : VoiceState::Playing;
}

float OpenALBackend::GetVoiceTime(VoiceId voice) const {
  const Impl& m = *impl_;
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return 0;
  const Impl::Voice& v = it->second;
  if (!v.source) return static_cast<float>(std::min(v.virtualTime, v.length));
  m.MakeCurrent();
  ALfloat seconds = 0;
  alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALBackend::SetVoiceTime(VoiceId voice, float seconds) {
  Impl& m = *impl_;
  auto it = m.voices.find(voice);
  // NaN is refused because clamp would let it through.
  if (it == m.voices.end() || std::isnan(seconds)) return;
  Impl::Voice& v = it->second;
  v.virtualTime = std::clamp(static_cast<double>(seconds), 0.0, v.length);
  if (v.source) {
    m.MakeCurrent();
    // An offset at or past the end is refused by OpenAL; the last sample is as far as it goes.
    const double last = std::max(0.0, v.length - 1.0 / m.frequency);
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(std::min(v.virtualTime, last)));
    m.Failed("AL_SEC_OFFSET");
  }
}

void OpenALBackend::SetListener(const ListenerSettings& listener) {
  Impl& m = *impl_;
  // Compared before the stored listener is replaced. The new one must be in place before
  // ApplyPause runs, since HeldPaused reads it.
  const bool pauseChanged = listener.paused != m.listener.paused;
  m.listener = listener;
  m.MakeCurrent();
  float p[3];
  ToAl(listener.position, p);
  alListenerfv(AL_POSITION, p);
  float at[3], up[3];
  ToAl(listener.rotation * Vector3::forward(), at);
  ToAl(listener.rotation * Vector3::up(), up);
  // OpenAL wants the forward vector first, then up, in one array.
  const float orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::clamp(listener.volume, 0.0f, 1.0f));
  if (pauseChanged) {
    for (auto& [id, v] : m.voices) m.ApplyPause(v);
  }
}

void OpenALBackend::Update(float deltaTime) {
  Impl& m = *impl_;
  m.MakeCurrent();
  if (m.loopback && m.renderOnUpdate && deltaTime > 0) {
    // Whole frames are mixed and the rest is carried, so recordings do not drift: 0.0101 s at
    // 44100 Hz is 445.41 frames, giving 445 now and 0.41 next time.
    const double want = static_cast<double>(deltaTime) * m.frequency + m.renderCarry;
    const int frames = static_cast<int>(std::floor(want));
    m.renderCarry = want - frames;
    if (frames > 0) {
      std::vector<float> mix = RenderSamples(frames);
      if (m.recorder.isOpen()) m.recorder.Append(mix.data(), mix.size());
    }
  }
  // Runs after the mix, so a sound that ended within it is dropped in this same Update.
  for (auto it = m.voices.begin(); it != m.voices.end();) {
    Impl::Voice& v = it->second;
    bool ended = false;
    if (v.source) {
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      ended = state == AL_STOPPED;
      if (ended) m.Release(v);
    } else if (!m.HeldPaused(v)) {
      // A voice without a source keeps the time it would have played.
      v.virtualTime += static_cast<double>(deltaTime) * std::max(0.0f, v.settings.pitch);
      if (v.virtualTime + 1e-6 >= v.length) {
        if (v.settings.loop && v.length > 0) {
          // Keeps the overshoot: 2.5 in a 2-second loop continues at 0.5.
          v.virtualTime = std::fmod(v.virtualTime, v.length);
        } else {
          ended = true;
        }
      }
    }
    it = ended ? m.voices.erase(it) : std::next(it);
  }
  // Buffers of clips that are gone, once nothing plays them.
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    if (!it->second.clip && it->second.users <= 0) {
      alDeleteBuffers(1, &it->second.id);
      it = m.buffers.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<float> OpenALBackend::RenderSamples(int frames) {
  Impl& m = *impl_;
  if (!m.loopback || !m.render || frames <= 0) return {};
  m.MakeCurrent();
  // Two floats per frame, left and right.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.render(m.device, out.data(), frames);
  return out;
}

bool OpenALBackend::StartRecording(const std::string& path, std::string* error) {
  Impl& m = *impl_;
  if (!m.loopback) {
    if (error) *error = "only a loopback device can record";
    return false;
  }
  // Two channels match the stereo mix. Rendering is switched on after the file has opened, so a
  // failed start changes nothing there.
  if (!m.recorder.Open(path, 2, m.frequency, error)) return false;
  m.renderOnUpdate = true;
  return true;
}

bool OpenALBackend::StopRecording(std::string* error) {
  Impl& m = *impl_;
  if (!m.recorder.isOpen()) return false;
  return m.recorder.Close(error);
}

void OpenALBackend::SetRenderOnUpdate(bool render) { impl_->renderOnUpdate = render && impl_->loopback; }

bool OpenALBackend::isLoopback() const { return impl_->loopback; }
int OpenALBackend::frequency() const { return impl_->frequency; }
size_t OpenALBackend::bufferCount() const { return impl_->buffers.size(); }

int OpenALBackend::realVoiceCount() const {
  return static_cast<int>(std::count_if(impl_->voices.begin(), impl_->voices.end(),
                                        [](const auto& kv) { return kv.second.source != 0; }));
}

int OpenALBackend::virtualVoiceCount() const {
  return static_cast<int>(impl_->voices.size()) - realVoiceCount();
}

}  // namespace engine
