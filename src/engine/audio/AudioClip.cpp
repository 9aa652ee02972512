#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Keyed by the file a path resolved to, so a changed assets root never serves a stale clip.
// The object registry is touched first so that it outlives this map at exit.
std::map<std::string, std::unique_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::unique_ptr<AudioClip>> cache =
      ((void)Object::LiveObjectCount(), std::map<std::string, std::unique_ptr<AudioClip>>{});
  return cache;
}

// The clip's name is the last part of its resource path, as the engine names loaded assets.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

AudioClip::AudioClip(std::string name, PcmData pcm) : Object(std::move(name)), pcm_(std::move(pcm)) {
  if (pcm_.channels < 1) pcm_.channels = 1;
  // A trailing partial frame would make the frame count lie.
  pcm_.samples.resize(pcm_.samples.size() - pcm_.samples.size() % static_cast<size_t>(pcm_.channels));
  frames_ = pcm_.frames();
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name,
                                              std::string* error) {
  WavParseResult parsed = WavFile::Parse(bytes);
  if (!parsed.ok) {
    if (error) *error = parsed.error;
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::move(name), std::move(parsed.pcm));
}

AudioClip* AudioClip::Load(const std::string& resourcePath) {
  const auto file = Resources::FindFile(resourcePath, {".wav"});
  if (!file) {
    Log::Error("Audio: no clip at '{}'", resourcePath);
    return nullptr;
  }
  auto& cache = Cache();
  if (auto it = cache.find(*file); it != cache.end()) return it->second.get();

  std::vector<uint8_t> bytes;
  if (!ReadFile(*file, bytes)) {
    Log::Error("Audio: cannot read '{}'", *file);
    return nullptr;
  }
  std::string error;
  auto clip = FromWav(bytes, BaseName(resourcePath), &error);
  if (!clip) {
    Log::Error("Audio: cannot load clip '{}': {}", resourcePath, error);
    return nullptr;
  }
  // Checked and measured; the samples wait in the file until they are wanted.
  clip->pcm_.samples = {};
  clip->file_ = *file;
  AudioClip* raw = clip.get();
  cache.emplace(*file, std::move(clip));
  return raw;
}

void AudioClip::ReadSamples() const {
  const std::string file = std::move(file_);
  file_.clear();
  std::vector<uint8_t> bytes;
  WavParseResult parsed;
  if (ReadFile(file, bytes)) parsed = WavFile::Parse(bytes);
  const size_t count = static_cast<size_t>(frames_) * static_cast<size_t>(pcm_.channels);
  if (parsed.ok && parsed.pcm.channels == pcm_.channels && parsed.pcm.frequency == pcm_.frequency &&
      parsed.pcm.samples.size() >= count) {
    pcm_.samples = std::move(parsed.pcm.samples);
    pcm_.samples.resize(count);
    return;
  }
  Log::Error("Audio: the clip '{}' changed or went since it was loaded ({}); it plays as silence", name(),
             parsed.ok ? "another format or length" : parsed.error.empty() ? "cannot read " + file : parsed.error);
  pcm_.samples.assign(count, 0);
}

void AudioClip::ClearCache() { Cache().clear(); }

size_t AudioClip::cacheSize() { return Cache().size(); }

}  // namespace engine
