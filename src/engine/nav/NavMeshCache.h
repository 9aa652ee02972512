#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/nav/NavMeshData.h"

namespace engine {

// Built navmeshes kept for the whole process, one per scene name, valid while the scene's input
// and settings hash the same: reloading a scene costs no rebuild. Thread-safe; two threads asking
// for the same scene at once build it once.
class NavMeshCache final {
 public:
  [[nodiscard]] static NavMeshCache& Global();

  // The cached mesh when the input and settings match the cached ones, else a fresh build (on
  // the calling thread) that replaces the scene's entry. Failed builds are not kept.
  [[nodiscard]] NavMeshData::BuildResult GetOrBuild(const std::string& sceneName,
                                                    const NavMeshBuildInput& input,
                                                    const NavMeshBuildSettings& settings);
  // The scene's cached mesh whatever its input, or null.
  [[nodiscard]] std::shared_ptr<const NavMeshData> Find(const std::string& sceneName) const;
  [[nodiscard]] int buildCount() const { return builds_; }
  [[nodiscard]] int hitCount() const { return hits_; }
  void Clear();

 private:
  struct Entry {
    std::mutex mutex;
    uint64_t key = 0;
    std::shared_ptr<const NavMeshData> data;
  };

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
  std::atomic<int> builds_{0};
  std::atomic<int> hits_{0};
};

}  // namespace engine
