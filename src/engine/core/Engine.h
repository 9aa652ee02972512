#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Behaviour;
class MonoBehaviour;
class GameObject;
class Object;

// The clock the frame reads. Real play uses the steady clock; tests and headless runs use a
// virtual clock advanced by a fixed step per frame, so a run is reproducible.
class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual double Now() = 0;
};

class VirtualClock final : public Clock {
 public:
  [[nodiscard]] double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  [[nodiscard]] double Now() override;

 private:
  int64_t start_;
};

// The runtime: objects, scenes, the frame loop. One engine is current at a time; the static
// APIs (Time, SceneManager, Object::Destroy, ...) talk to it.
class Engine final {
 public:
  struct Options {
    // Seconds per frame of the virtual clock; 0 selects the steady (real) clock.
    double fixedFrameStep = 1.0 / 60.0;
    uint32_t seed = 1;
  };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine& Current();
  [[nodiscard]] static Engine* CurrentOrNull();

  // One frame, in this order:
  //  pending scene activation → input → main-thread queue → automation commands →
  //  fixed steps (FixedUpdate, physics, WaitForFixedUpdate) → pending Starts → Update →
  //  routines and delayed calls → tweens → animators → LateUpdate → destroy flush →
  //  render → WaitForEndOfFrame routines → end of frame.
  void Tick();
  // Headless: advances the virtual clock by the frame step and ticks, `frames` times.
  void Step(int frames = 1);
  // Headless: steps until at least `seconds` of real (virtual) time have passed (at least a frame).
  void Advance(double seconds);
  [[nodiscard]] double frameStep() const { return options_.fixedFrameStep; }
  [[nodiscard]] VirtualClock* virtualClock() { return virtualClock_; }
  void SetClock(std::unique_ptr<Clock> clock);

  template <class T>
  T& GetOrAddSubsystem() {
    auto it = subsystemIndex_.find(typeid(T));
    if (it != subsystemIndex_.end()) return static_cast<T&>(*subsystems_[it->second]);
    subsystems_.push_back(std::make_unique<T>());
    subsystemIndex_[typeid(T)] = subsystems_.size() - 1;
    return static_cast<T&>(*subsystems_.back());
  }
  template <class T>
  [[nodiscard]] T* GetSubsystem() {
    auto it = subsystemIndex_.find(typeid(T));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(subsystems_[it->second].get());
  }
  // Adds a subsystem the caller made (a backend); the engine owns it.
  Subsystem& AddSubsystem(std::unique_ptr<Subsystem> subsystem);

  [[nodiscard]] RoutineScheduler& routines() { return routines_; }

  // Application events, delivered to every MonoBehaviour of the loaded scenes.
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Scenes.
  [[nodiscard]] Scene& activeScene() { return *activeScene_; }
  [[nodiscard]] Scene& dontDestroyScene() { return *dontDestroyScene_; }
  [[nodiscard]] std::vector<Scene*> loadedScenes();
  void RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparation prepare);
  [[nodiscard]] bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) != 0; }
  [[nodiscard]] std::vector<std::string> SceneNames() const;
  void RequestLoad(const std::string& name);
  AsyncOperation* RequestLoadAsync(const std::string& name);
  int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener);
  void RemoveSceneLoaded(int id);
  // Builds the named scene now (tests and the program's boot use it outside a frame).
  bool LoadSceneNow(const std::string& name);

  // Objects and lifecycle (engine side).
  void RegisterBehaviour(Behaviour* behaviour);
  void UnregisterBehaviour(Behaviour* behaviour);
  void QueueStart(Behaviour* behaviour);
  void ScheduleDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  void FlushDestroyed();
  void MoveToDontDestroy(GameObject* root);
  // While held, Awake/OnEnable of new or changed objects wait until the outermost hold ends.
  void HoldLifecycle();
  void ReleaseLifecycle();
  [[nodiscard]] bool lifecycleHeld() const { return lifecycleHolds_ > 0; }
  void DeferLifecycle(Behaviour* behaviour);
  [[nodiscard]] const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  // Calls OnRenderObject on every active and enabled script that has one (a backend's render
  // step), skipping the behaviours that were found to have none.
  void RunRenderObjectHooks();
  // Engine side: a behaviour became active and enabled, or stopped being so.
  void NoteEnabledState(Behaviour* behaviour);

  // Delayed calls of MonoBehaviour::Invoke.
  int AddInvoke(MonoBehaviour* owner, std::function<void()> action, float delay, float repeatRate);
  void CancelInvokes(const MonoBehaviour* owner);
  [[nodiscard]] bool HasInvokes(const MonoBehaviour* owner) const;

  [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  struct Invocation {
    Handle<MonoBehaviour> owner;
    std::function<void()> action;
    float due = 0;
    float repeatRate = -1;
    int id = 0;
  };
  struct DelayedDestroy {
    HandleBase target;
    float due = 0;
  };

  template <class F>
  void ForEachActiveBehaviour(Behaviour::Hook hook, F&& f);
  template <class F>
  void ForEachSubsystem(F&& f);
  void RunPendingStarts();
  void RunInvokes();
  void RunDelayedDestroys();
  void RunFixedSteps();
  void ActivatePendingScene();
  void ReplaceActiveScene(const std::string& name);
  void DestroyTree(GameObject* root);

  Options options_;
  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  double lastNow_ = 0;
  bool firstFrame_ = true;

  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::unordered_map<std::type_index, size_t> subsystemIndex_;
  RoutineScheduler routines_;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> dontDestroyScene_;
  std::unordered_map<std::string, std::pair<SceneBuilder, ScenePreparation>> sceneBuilders_;
  std::vector<std::string> sceneOrder_;
  std::string pendingLoad_;
  uint64_t pendingLoadOrder_ = 0;
  uint64_t loadRequests_ = 0;  // numbers every load request, so loads activate in request order
  std::vector<std::unique_ptr<AsyncOperation>> asyncOps_;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> sceneLoaded_;
  int nextListenerId_ = 1;

  std::vector<Behaviour*> behaviours_;
  // Each behaviour's unused hooks as last seen, beside it: the frame loops skip most behaviours
  // without touching them.
  std::vector<uint8_t> hookMasks_;
  std::vector<Handle<Behaviour>> pendingStarts_;
  std::vector<Handle<Behaviour>> deferredLifecycle_;
  int lifecycleHolds_ = 0;
  std::vector<HandleBase> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Invocation> invokes_;
  int nextInvokeId_ = 1;
  int targetFrameRate_ = -1;
};

// RAII hold of lifecycle calls (scene builders, cloning).
class LifecycleHold final {
 public:
  LifecycleHold() { Engine::Current().HoldLifecycle(); }
  ~LifecycleHold() { Engine::Current().ReleaseLifecycle(); }
  LifecycleHold(const LifecycleHold&) = delete;
  LifecycleHold& operator=(const LifecycleHold&) = delete;
};

}  // namespace engine
