/*
 * Maps resource paths to prefabs, shared assets and files on disk. For prefabs and assets,
 * registration stores a builder, the first load runs it through SafeCall, and the result is cached
 * under its path until it is cleared or the path is registered again. Files take a separate route
 * with no cache: FindFile resolves the path under the assets root, LoadBytes reads the file and
 * LoadText builds on that. Both routes share one Store.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"

namespace engine {
namespace {

struct Store {
  std::unordered_map<std::string, Resources::PrefabBuilder> builders;
  std::unordered_map<std::string, std::unique_ptr<GameObject>> instances;
  std::unordered_map<std::string, Resources::AssetBuilder> assetBuilders;
  std::unordered_map<std::string, std::shared_ptr<Object>> assets;
  std::string assetsRoot = "assets";
};

// A function-local static is built at the first call, so code that registers builders during
// static initialization finds the store ready.
Store& S() {
  static Store s;
  return s;
}

// Compares whole segments, so "a/../b" is refused while "a..b" passes. A leading slash is refused
// because joining an absolute path in FindFile would drop the assets root.
bool IsSafeResourcePath(const std::string& path) {
  // Resource paths are relative names inside the assets folder; nothing may climb out of it.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

// Destroys the template already built for this path, so pointers from earlier LoadPrefab calls end
// here and the next load runs the new builder.
void Resources::RegisterPrefab(const std::string& path, PrefabBuilder builder) {
  S().builders[path] = std::move(builder);
  S().instances.erase(path);
}

bool Resources::HasPrefab(const std::string& path) { return S().builders.count(path) != 0; }

GameObject* Resources::LoadPrefab(const std::string& path) {
  auto& s = S();
  if (auto it = s.instances.find(path); it != s.instances.end()) return it->second.get();
  auto b = s.builders.find(path);
  if (b == s.builders.end()) return nullptr;
  std::unique_ptr<GameObject> root;
  SafeCall("Prefab builder", [&] { root = b->second(); });
  // A builder that threw leaves root null as well. Nothing is cached then, so the next load tries
  // again.
  if (!root) return nullptr;
  root->SetTemplateRoot(true);
  GameObject* raw = root.get();
  s.instances[path] = std::move(root);
  return raw;
}

void Resources::ClearPrefabInstances() { S().instances.clear(); }

void Resources::RegisterAssetBuilder(const std::string& path, AssetBuilder builder) {
  S().assetBuilders[path] = std::move(builder);
  S().assets.erase(path);
}

bool Resources::HasAsset(const std::string& path) { return S().assetBuilders.count(path) != 0; }

std::shared_ptr<Object> Resources::LoadAssetObject(const std::string& path) {
  auto& s = S();
  if (auto it = s.assets.find(path); it != s.assets.end()) return it->second;
  auto b = s.assetBuilders.find(path);
  if (b == s.assetBuilders.end()) return nullptr;
  // A copy: the builder may register assets, which can move the map's entries.
  const AssetBuilder builder = b->second;
  std::shared_ptr<Object> asset;
  SafeCall("Asset builder", [&] { asset = builder(); });
  if (!asset) return nullptr;
  s.assets[path] = asset;
  return asset;
}

void Resources::ReportWrongType(const std::string& path, const Object& asset, const std::type_info& wanted) {
  Log::Error("Resources: '{}' is a {}, not a {}", path, TypeNameOf(typeid(asset)), TypeNameOf(wanted));
}

void Resources::ClearLoadedAssets() {
  // Moved out first: an asset's destructor may load or free others.
  auto assets = std::move(S().assets);
  // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly before
  // the destructors run and may use it.
  S().assets.clear();
  assets.clear();
}

void Resources::SetAssetsRoot(const std::string& dir) { S().assetsRoot = dir; }

const std::string& Resources::assetsRoot() { return S().assetsRoot; }

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  namespace fs = std::filesystem;
  const fs::path base = fs::path(S().assetsRoot) / path;
  for (const auto& ext : extensions) {
    fs::path candidate = base;
    // Appends without a separator: "assets/Datas/EnemyData" becomes "assets/Datas/EnemyData.csv",
    // where the / operator would add a path level. The extension is added whatever the path ends
    // in, so a full file name needs "" in the list.
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path,
                                                               const std::vector<std::string>& extensions) {
  auto file = FindFile(path, extensions);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, not nullopt.
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto bytes = LoadBytes(path, {"", ".csv", ".txt", ".json"});
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  // A UTF-8 byte order mark is not part of the text.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  return text;
}

}  // namespace engine
