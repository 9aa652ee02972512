/*
 * Keeps one built mesh per scene name behind two levels of locking. The map lock is held just long
 * enough to fetch or create an entry; the entry's own lock then covers the key comparison and the
 * build, so scenes with different names can build in parallel. Entries are shared pointers, so a
 * caller can finish with one that Clear has already dropped from the map.
 */
#include "engine/nav/NavMeshCache.h"

namespace engine {

NavMeshCache& NavMeshCache::Global() {
  static NavMeshCache cache;
  return cache;
}

NavMeshData::BuildResult NavMeshCache::GetOrBuild(const std::string& sceneName,
                                                  const NavMeshBuildInput& input,
                                                  const NavMeshBuildSettings& settings) {
  const uint64_t key = settings.Hash(input.Hash());
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(mutex_);
    auto& slot = entries_[sceneName];
    if (!slot) slot = std::make_shared<Entry>();
    entry = slot;
  }
  // Held through the build, so a second caller for the same scene waits and then hits.
  std::lock_guard lock(entry->mutex);
  if (entry->data && entry->key == key) {
    ++hits_;
    return {entry->data, {}};
  }
  auto result = NavMeshData::Build(input, settings);
  ++builds_;
  // A failed build leaves the earlier key and mesh in place, so Find still returns that mesh.
  if (result.data) {
    entry->key = key;
    entry->data = result.data;
  }
  return result;
}

std::shared_ptr<const NavMeshData> NavMeshCache::Find(const std::string& sceneName) const {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(sceneName);
    if (it == entries_.end()) return nullptr;
    entry = it->second;
  }
  std::lock_guard lock(entry->mutex);
  return entry->data;
}

void NavMeshCache::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  builds_ = 0;
  hits_ = 0;
}

}  // namespace engine
