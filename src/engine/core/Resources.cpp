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
  std::string assetsRoot = "assets";
};

Store& S() {
  static Store s;
  return s;
}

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
  if (!root) return nullptr;
  root->SetTemplateRoot(true);
  GameObject* raw = root.get();
  s.instances[path] = std::move(root);
  return raw;
}

void Resources::ClearPrefabInstances() { S().instances.clear(); }

void Resources::SetAssetsRoot(const std::string& dir) { S().assetsRoot = dir; }

const std::string& Resources::assetsRoot() { return S().assetsRoot; }

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  namespace fs = std::filesystem;
  const fs::path base = fs::path(S().assetsRoot) / path;
  for (const auto& ext : extensions) {
    fs::path candidate = base;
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
