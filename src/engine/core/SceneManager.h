#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// A background scene load. `progress` reaches 0.9 once the scene's preparation work is done;
// the scene becomes active when `allowSceneActivation` is true at that point, and then
// `progress` is 1 and `isDone()` true. A routine can co_await it.
class AsyncOperation final {
 public:
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  std::function<void(AsyncOperation&)> completed;

  // Engine side.
  std::string sceneName;
  std::atomic<bool> prepared{false};
  std::thread worker;
  int requestFrame = 0;
  uint64_t order = 0;            // place among all load requests
  std::string preparationError;  // what the preparation threw; written by the worker
  void SetProgress(float p) { progress_ = p; }
  void SetDone() { done_ = true, progress_ = 1; }
  ~AsyncOperation();

 private:
  float progress_ = 0;
  bool done_ = false;
};

// Builds the objects of a scene (runs on the main thread while the engine holds lifecycle calls;
// every Awake runs after the builder returns).
using SceneBuilder = std::function<void(Scene&)>;
// Optional work for a background load (navigation meshes, caches); runs on a worker thread and
// must not touch scene objects.
using ScenePreparation = std::function<void()>;

class SceneManager final {
 public:
  static void RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparation prepare = {});
  [[nodiscard]] static bool HasScene(const std::string& name);
  [[nodiscard]] static std::vector<std::string> RegisteredScenes();

  // Replaces the active scene at the start of the next frame; objects kept with
  // DontDestroyOnLoad survive. An unknown name logs an error and changes nothing.
  static void LoadScene(const std::string& name);
  static AsyncOperation* LoadSceneAsync(const std::string& name);
  [[nodiscard]] static Scene* GetActiveScene();
  [[nodiscard]] static int sceneCount();

  // Called after a scene's objects are built and awake, before their Start.
  static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener);
  static void RemoveSceneLoaded(int id);
};

}  // namespace engine
