#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Loading by resource path ("Prefabs/UI/BattlePanel", "Datas/EnemyData"). Prefabs are template
// trees made once by a registered builder, at the first Load of their path; files come from the
// assets folder.
class Resources final {
 public:
  using PrefabBuilder = std::function<std::unique_ptr<GameObject>()>;

  static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
  [[nodiscard]] static bool HasPrefab(const std::string& path);
  // The template for `path` (built on first use), or null when nothing is registered there.
  [[nodiscard]] static GameObject* LoadPrefab(const std::string& path);
  // Forgets built templates (not the builders); tests use it between engines.
  static void ClearPrefabInstances();

  static void SetAssetsRoot(const std::string& dir);
  [[nodiscard]] static const std::string& assetsRoot();
  // The file for a resource path, trying the extensions given (in order) when the path has none.
  [[nodiscard]] static std::optional<std::string> FindFile(const std::string& path,
                                                           const std::vector<std::string>& extensions);
  // Text of assets/<path>, trying "", ".csv", ".txt", ".json"; nullopt on a miss.
  [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
  [[nodiscard]] static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path,
                                                                           const std::vector<std::string>& extensions = {""});
};

}  // namespace engine
