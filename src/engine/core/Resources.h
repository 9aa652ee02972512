#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Object;

// Loading by resource path ("Prefabs/UI/BattlePanel", "Datas/EnemyData"). Prefabs are template
// trees made once by a registered builder, at the first Load of their path; other assets
// (materials, meshes, textures) are registered and made the same way; files come from the assets
// folder.
class Resources final {
 public:
  using PrefabBuilder = std::function<std::unique_ptr<GameObject>()>;
  using AssetBuilder = std::function<std::shared_ptr<Object>()>;

  static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
  [[nodiscard]] static bool HasPrefab(const std::string& path);
  // The template for `path` (built on first use), or null when nothing is registered there.
  [[nodiscard]] static GameObject* LoadPrefab(const std::string& path);
  // Forgets built templates (not the builders); tests use it between engines.
  static void ClearPrefabInstances();

  // An asset made by `builder` at the first load of `path` and kept, shared-owned (components
  // keep what they use alive), until the engine ends. Registering a path again replaces the
  // builder; an asset already made stays with whoever holds it.
  template <class T>
  static void RegisterAsset(const std::string& path, std::function<std::shared_ptr<T>()> builder) {
    static_assert(std::is_base_of_v<Object, T>, "assets are Objects");
    RegisterAssetBuilder(path, [b = std::move(builder)]() -> std::shared_ptr<Object> { return b(); });
  }
  [[nodiscard]] static bool HasAsset(const std::string& path);
  // The asset at `path`, or null when nothing is registered there or its builder failed (a miss
  // is the caller's to report, as for prefabs); an asset of another type is null and logged.
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> LoadShared(const std::string& path) {
    std::shared_ptr<Object> asset = LoadAssetObject(path);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ReportWrongType(path, *asset, typeid(T));
    return typed;
  }
  // Prefab templates for GameObject, registered assets for anything else.
  template <class T>
  [[nodiscard]] static T* Load(const std::string& path) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return LoadPrefab(path);
    } else {
      return LoadShared<T>(path).get();
    }
  }
  // Frees the assets made so far (not the builders); the engine does it when it ends.
  static void ClearLoadedAssets();

  static void SetAssetsRoot(const std::string& dir);
  [[nodiscard]] static const std::string& assetsRoot();
  // The file for a resource path, trying the extensions given (in order) when the path has none.
  [[nodiscard]] static std::optional<std::string> FindFile(const std::string& path,
                                                           const std::vector<std::string>& extensions);
  // Text of assets/<path>, trying "", ".csv", ".txt", ".json"; nullopt on a miss.
  [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
  [[nodiscard]] static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path,
                                                                           const std::vector<std::string>& extensions = {""});

 private:
  static void RegisterAssetBuilder(const std::string& path, AssetBuilder builder);
  [[nodiscard]] static std::shared_ptr<Object> LoadAssetObject(const std::string& path);
  static void ReportWrongType(const std::string& path, const Object& asset, const std::type_info& wanted);
};

}  // namespace engine
