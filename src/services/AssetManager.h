#pragma once
#include <optional>
#include <string>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

// What LoadAssetsFormResource<T> gives for each kind of resource.
template <class T>
struct AssetOf;  // only the kinds below can be loaded
template <>
struct AssetOf<engine::GameObject> {
  using Type = engine::GameObject*;  // the prefab's template; instantiate it to use it
};
template <>
struct AssetOf<engine::AudioClip> {
  using Type = engine::AudioClip*;  // shared, kept for the run
};
template <>
struct AssetOf<std::string> {
  using Type = std::optional<std::string>;  // a text resource
};

// Loads what ships with the game by resource path. A miss is a content error: it is logged
// ("Assets file path not be found in Resources: " + path) and the result is empty.
class AssetManager final {
 public:
  template <class T>
  [[nodiscard]] static typename AssetOf<T>::Type LoadAssetsFormResource(const std::string& path);
};

template <>
engine::GameObject* AssetManager::LoadAssetsFormResource<engine::GameObject>(const std::string& path);
template <>
engine::AudioClip* AssetManager::LoadAssetsFormResource<engine::AudioClip>(const std::string& path);
template <>
std::optional<std::string> AssetManager::LoadAssetsFormResource<std::string>(const std::string& path);
