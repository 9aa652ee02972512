/*
 * Loads prefabs, sound clips and texts by resource path, one specialisation for each kind. A miss
 * is logged with its path and handed back as a null pointer or an empty optional, so callers must
 * test the result before using it.
 */
#include "services/AssetManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

void LogMiss(const std::string& path) {
  engine::Log::Error("Assets file path not be found in Resources: {}", path);
}

}  // namespace

template <>
engine::GameObject* AssetManager::LoadAssetsFormResource<engine::GameObject>(const std::string& path) {
  engine::GameObject* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) LogMiss(path);
  return prefab;
}

template <>
engine::AudioClip* AssetManager::LoadAssetsFormResource<engine::AudioClip>(const std::string& path) {
  // Checked first so a miss gets this line; an unreadable file is reported by the loader.
  if (!engine::Resources::FindFile(path, {".wav"})) {
    LogMiss(path);
    return nullptr;
  }
  return engine::AudioClip::Load(path);
}

template <>
std::optional<std::string> AssetManager::LoadAssetsFormResource<std::string>(const std::string& path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  // Tests the optional, not the text: a resource that exists but is empty is no miss.
  if (!text) LogMiss(path);
  return text;
}
