#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeCall.h"
#include "engine/random/Random.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Engine* current = nullptr;

int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

namespace {
// Beside a behaviour's unused-hook bits: not active and enabled, so no frame hook runs.
constexpr uint8_t kInactiveMask = 0x80;

uint8_t MaskOf(const Behaviour& b) {
  return static_cast<uint8_t>(b.unusedHooks() | (b.isActiveAndEnabled() ? 0 : kInactiveMask));
}
}  // namespace

SteadyClock::SteadyClock() : start_(SteadyNowNs()) {}
double SteadyClock::Now() { return static_cast<double>(SteadyNowNs() - start_) * 1e-9; }

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(options) {
  if (current) {
    std::fprintf(stderr, "engine: a second Engine was created while one is current\n");
    std::abort();
  }
  current = this;
  Time::Reset();
  Random::InitState(options_.seed);
  MainThreadQueue::Clear();
  if (options_.fixedFrameStep > 0) {
    auto clock = std::make_unique<VirtualClock>();
    virtualClock_ = clock.get();
    clock_ = std::move(clock);
  } else {
    clock_ = std::make_unique<SteadyClock>();
  }
  lastNow_ = clock_->Now();
  RoutineScheduler::SetCurrent(&routines_);
  activeScene_ = std::make_unique<Scene>("Untitled", 0);
  dontDestroyScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
  // Scripts see OnDisable/OnDestroy at shutdown, the persistent objects last. Those callbacks may
  // make new objects (in either scene): go round until nothing is left.
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    for (Scene* s : {activeScene_.get(), dontDestroyScene_.get()}) {
      while (!s->roots().empty()) {
        any = true;
        DestroyNow(s->roots().back().get());
      }
    }
    if (!any) break;
  }
  Resources::ClearPrefabInstances();
  Resources::ClearLoadedAssets();
  invokes_.clear();
  subsystems_.clear();
  subsystemIndex_.clear();
  for (auto& op : asyncOps_) {
    if (op->worker.joinable()) op->worker.join();
  }
  MainThreadQueue::Clear();
  RoutineScheduler::SetCurrent(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) {
    std::fprintf(stderr, "engine: no Engine exists; create one first\n");
    std::abort();
  }
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

void Engine::SetClock(std::unique_ptr<Clock> clock) {
  clock_ = std::move(clock);
  virtualClock_ = dynamic_cast<VirtualClock*>(clock_.get());
  lastNow_ = clock_->Now();
}

Subsystem& Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
  Subsystem& ref = *subsystem;
  subsystemIndex_[typeid(ref)] = subsystems_.size();
  subsystems_.push_back(std::move(subsystem));
  return ref;
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (virtualClock_) virtualClock_->Advance(options_.fixedFrameStep);
    Tick();
  }
}

void Engine::Advance(double seconds) {
  const double step = options_.fixedFrameStep > 0 ? options_.fixedFrameStep : 1.0 / 60.0;
  // The slack keeps 0.1 s at 60 frames per second from becoming 7 frames through rounding.
  const int frames = static_cast<int>(std::ceil(seconds / step - 1e-6));
  Step(std::max(frames, 1));
}

template <class F>
void Engine::ForEachSubsystem(F&& f) {
  // By index: a hook may add a subsystem (GetOrAddSubsystem), which grows the list; the new one
  // is called from the next phase on.
  for (size_t i = 0; i < subsystems_.size(); ++i) f(*subsystems_[i]);
}

template <class F>
void Engine::ForEachActiveBehaviour(Behaviour::Hook hook, F&& f) {
  const uint8_t skip = static_cast<uint8_t>(hook) | kInactiveMask;
  // Behaviours added during the loop wait for their Start next frame.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    if (hookMasks_[i] & skip) continue;
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    if (b->HookUnused(hook)) {
      hookMasks_[i] = MaskOf(*b);
      continue;
    }
    if (!b->isActiveAndEnabled() || !b->startCalled() || b->IsMarkedForDestroy()) continue;
    f(*b);
    // Still in its place (not destroyed by its own call) and found to have no such hook.
    if (behaviours_[i] == b && b->HookUnused(hook)) hookMasks_[i] = MaskOf(*b);
  }
}

void Engine::Tick() {
  ActivatePendingScene();

  // Through the recording: a replay gives back the frame times a windowed run had.
  const double now = Recording::FrameClock(clock_->Now());
  const float delta = firstFrame_
                          ? static_cast<float>(options_.fixedFrameStep > 0 ? options_.fixedFrameStep : 0.02)
                          : static_cast<float>(now - lastNow_);
  firstFrame_ = false;
  lastNow_ = now;
  Time::BeginFrame(now, delta);

  // Compact the behaviour list once per frame; removals leave holes so loops stay valid.
  size_t kept = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    if (kept != i) {  // only the ones that move are touched
      behaviours_[kept] = behaviours_[i];
      hookMasks_[kept] = hookMasks_[i];
      behaviours_[kept]->engineSlot_ = kept;
    }
    ++kept;
  }
  behaviours_.resize(kept);
  hookMasks_.resize(kept);

  ForEachSubsystem([&](Subsystem& s) { s.OnInput(); });
  MainThreadQueue::Drain();
  ForEachSubsystem([&](Subsystem& s) { s.OnAutomation(); });

  RunFixedSteps();
  RunPendingStarts();
  ForEachActiveBehaviour(Behaviour::Hook::Update,
                         [](Behaviour& b) { SafeCall("Update", [&] { b.Update(); }); });
  routines_.ResumeAfterUpdate();
  RunInvokes();
  RunDelayedDestroys();
  ForEachSubsystem([&](Subsystem& s) { s.OnTweens(); });
  ForEachSubsystem([&](Subsystem& s) { s.OnAnimators(); });
  ForEachActiveBehaviour(Behaviour::Hook::LateUpdate,
                         [](Behaviour& b) { SafeCall("LateUpdate", [&] { b.LateUpdate(); }); });
  ForEachSubsystem([&](Subsystem& s) { s.OnLateUpdateDone(); });
  FlushDestroyed();
  ForEachSubsystem([&](Subsystem& s) { s.OnRender(); });
  routines_.ResumeEndOfFrame();
  ForEachSubsystem([&](Subsystem& s) { s.OnEndOfFrame(); });
}

void Engine::RunFixedSteps() {
  const float step = Time::fixedDeltaTime();
  // Catch the fixed clock up with game time; the cap keeps a slow frame from spiralling.
  const int maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime() / step + 0.5f));
  int steps = 0;
  while (Time::fixedTime() + step <= Time::time() + 1e-5f && steps < maxSteps) {
    Time::BeginFixedStep();
    ForEachActiveBehaviour(Behaviour::Hook::FixedUpdate,
                           [](Behaviour& b) { SafeCall("FixedUpdate", [&] { b.FixedUpdate(); }); });
    ForEachSubsystem([&](Subsystem& s) { s.OnFixedStep(); });
    routines_.ResumeAfterFixedStep();
    Time::EndFixedStep();
    ++steps;
  }
}

void Engine::RunRenderObjectHooks() {
  // Handles, not pointers: a callback may destroy other behaviours at once.
  std::vector<Handle<MonoBehaviour>> targets;
  constexpr uint8_t skip = static_cast<uint8_t>(Behaviour::Hook::RenderObject) | kInactiveMask;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (hookMasks_[i] & skip) continue;
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    if (b->HookUnused(Behaviour::Hook::RenderObject)) {
      hookMasks_[i] = MaskOf(*b);
      continue;
    }
    if (!b->isActiveAndEnabled() || b->IsMarkedForDestroy()) continue;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(b)) {
      targets.emplace_back(mb);
    } else {
      b->MarkHookUnused(Behaviour::Hook::RenderObject);  // not a script: never has one
      hookMasks_[i] = MaskOf(*b);
    }
  }
  for (const auto& h : targets) {
    MonoBehaviour* mb = h.Get();
    if (!mb || !mb->isActiveAndEnabled()) continue;
    SafeCall("OnRenderObject", [mb] { mb->OnRenderObject(); });
  }
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
  behaviour->engineSlot_ = behaviours_.size();
  behaviours_.push_back(behaviour);
  hookMasks_.push_back(MaskOf(*behaviour));
}

void Engine::NoteEnabledState(Behaviour* behaviour) {
  size_t i = behaviour->engineSlot_;
  if (i >= behaviours_.size() || behaviours_[i] != behaviour) {
    // Not where it was noted (or not registered yet): look for it.
    i = behaviours_.size();
    for (size_t k = 0; k < behaviours_.size(); ++k) {
      if (behaviours_[k] == behaviour) {
        i = k;
        break;
      }
    }
    if (i == behaviours_.size()) return;
    behaviour->engineSlot_ = i;
  }
  hookMasks_[i] = MaskOf(*behaviour);
}

void Engine::UnregisterBehaviour(Behaviour* behaviour) {
  if (const size_t i = behaviour->engineSlot_; i < behaviours_.size() && behaviours_[i] == behaviour) {
    behaviours_[i] = nullptr;
    return;
  }
  for (size_t i = behaviours_.size(); i-- > 0;) {
    if (behaviours_[i] == behaviour) {
      behaviours_[i] = nullptr;
      return;
    }
  }
}

void Engine::QueueStart(Behaviour* behaviour) { pendingStarts_.emplace_back(behaviour); }

void Engine::RunPendingStarts() {
  // Start may create objects whose Start is due too; a bounded number of rounds guards against
  // a script that creates a new object from every Start.
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    std::vector<Handle<Behaviour>> batch;
    batch.swap(pendingStarts_);
    for (auto& h : batch) {
      if (Behaviour* b = h.Get()) {
        if (!b->IsMarkedForDestroy()) b->RunStart();
      }
    }
  }
}

void Engine::HoldLifecycle() { ++lifecycleHolds_; }

void Engine::ReleaseLifecycle() {
  if (--lifecycleHolds_ > 0) return;
  std::vector<Handle<Behaviour>> batch;
  batch.swap(deferredLifecycle_);
  for (auto& h : batch) {
    if (Behaviour* b = h.Get()) b->RefreshLifecycle();
  }
}

void Engine::DeferLifecycle(Behaviour* behaviour) { deferredLifecycle_.emplace_back(behaviour); }

// ---- destruction ----

namespace {
void MarkTree(GameObject& go) {
  go.MarkForDestroy();
  for (auto& c : go.components()) c->MarkForDestroy();
  for (auto& child : go.children()) MarkTree(*child);
}

void MarkBeingDestroyed(GameObject& go) {
  go.SetBeingDestroyed();
  for (auto& child : go.children()) MarkBeingDestroyed(*child);
}

void RunTreeDestroyCallbacks(GameObject& go) {
  // A callback may destroy this object (or an ancestor) outright: stop as soon as it is gone. It
  // may also destroy or add members: walk the ones there were, while they are still ours.
  const HandleBase self(&go);
  std::vector<Handle<GameObject>> children;
  children.reserve(go.children().size());
  for (const auto& c : go.children()) children.emplace_back(c.get());
  for (const auto& h : children) {
    if (!self.GetObject()) return;
    if (GameObject* child = h.Get(); child && child->parent() == &go) RunTreeDestroyCallbacks(*child);
  }
  if (!self.GetObject()) return;
  std::vector<Handle<Behaviour>> behaviours;
  for (const auto& c : go.components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  }
  for (const auto& h : behaviours) {
    if (!self.GetObject()) return;
    if (Behaviour* b = h.Get(); b && b->gameObject() == &go) b->RunDestroyCallbacks();
  }
}
}  // namespace

void Engine::ScheduleDestroy(Object* object, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({HandleBase(object), Time::time() + delay});
    return;
  }
  // Marked through an ancestor is not enough: the object may still move out of that tree.
  if (object->destroyRequested()) return;
  if (auto* go = dynamic_cast<GameObject*>(object); go && go->isTemplate()) {
    // A prefab template is an asset: destroying it would empty every later copy.
    Log::Error("Destroying the prefab template '{}' is not permitted", go->name());
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    MarkTree(*go);
  } else if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the transform component is not permitted; destroy the game object instead");
    return;
  }
  object->RequestDestroy();
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyNow(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    const HandleBase self(go);  // taken before the callbacks: they may free the object
    MarkTree(*go);
    MarkBeingDestroyed(*go);
    RunTreeDestroyCallbacks(*go);
    // Callbacks may have re-parented or destroyed it already.
    if (!self.GetObject()) return;
    std::unique_ptr<GameObject> owned = go->DetachFromParent();
    return;  // `owned` frees the tree here
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) return;
    if (GameObject* owner = c->gameObject()) owner->RemoveComponent(c);
    return;
  }
  // A plain object (an asset) the engine does not own: nothing to free here.
}

void Engine::FlushDestroyed() {
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    std::vector<HandleBase> batch;
    batch.swap(destroyQueue_);
    for (auto& h : batch) {
      if (Object* o = h.GetObject()) DestroyNow(o);
    }
  }
}

void Engine::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  const float now = Time::time();
  std::vector<DelayedDestroy> due;
  auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                  [now](const DelayedDestroy& d) { return d.due > now; });
  due.assign(it, delayedDestroys_.end());
  delayedDestroys_.erase(it, delayedDestroys_.end());
  for (auto& d : due) {
    if (Object* o = d.target.GetObject()) ScheduleDestroy(o, 0);
  }
}

void Engine::DestroyTree(GameObject* root) { DestroyNow(root); }

void Engine::MoveToDontDestroy(GameObject* root) {
  if (root->scene() == dontDestroyScene_.get() || root->isTemplate()) return;
  std::unique_ptr<GameObject> owned = root->DetachFromParent();
  if (!owned) return;
  owned->SetSceneOfRoot(dontDestroyScene_.get());
  dontDestroyScene_->roots().push_back(std::move(owned));
}

// ---- delayed calls ----

int Engine::AddInvoke(MonoBehaviour* owner, std::function<void()> action, float delay, float repeatRate) {
  const int id = nextInvokeId_++;
  invokes_.push_back({Handle<MonoBehaviour>(owner), std::move(action), Time::time() + std::max(0.0f, delay),
                      repeatRate, id});
  return id;
}

void Engine::CancelInvokes(const MonoBehaviour* owner) {
  for (auto& inv : invokes_) {
    if (inv.owner.Get() == owner) inv.action = nullptr;
  }
}

bool Engine::HasInvokes(const MonoBehaviour* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const Invocation& inv) { return inv.action && inv.owner.Get() == owner; });
}

void Engine::RunInvokes() {
  const float now = Time::time();
  // Calls due in this frame run in the order they fell due (then in the order they were made);
  // calls made while these run wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].action && invokes_[i].due <= now) due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(),
                   [this](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
  for (size_t i : due) {
    if (!invokes_[i].action) continue;  // cancelled by an earlier call
    MonoBehaviour* owner = invokes_[i].owner.Get();
    if (!owner || owner->IsMarkedForDestroy()) {
      invokes_[i].action = nullptr;
      continue;
    }
    auto action = invokes_[i].action;
    if (invokes_[i].repeatRate > 0) {
      invokes_[i].due += invokes_[i].repeatRate;
    } else {
      invokes_[i].action = nullptr;
    }
    SafeCall("Invoke", [&] { action(); });
  }
  invokes_.erase(
      std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& inv) { return !inv.action; }),
      invokes_.end());
}

// ---- application events ----

namespace {
template <class F>
void ForEachMono(Engine& e, F&& f) {
  const auto list = e.behaviours();  // copy: handlers may create or destroy behaviours
  std::vector<Handle<MonoBehaviour>> monos;
  for (Behaviour* b : list) {
    if (auto* m = dynamic_cast<MonoBehaviour*>(b)) monos.emplace_back(m);
  }
  for (auto& h : monos) {
    MonoBehaviour* m = h.Get();
    if (m && m->isActiveAndEnabled()) f(*m);
  }
}
}  // namespace

void Engine::SendApplicationFocus(bool hasFocus) {
  ForEachMono(*this, [&](MonoBehaviour& m) {
    SafeCall("OnApplicationFocus", [&] { m.OnApplicationFocus(hasFocus); });
  });
}

void Engine::SendApplicationPause(bool paused) {
  ForEachMono(*this, [&](MonoBehaviour& m) {
    SafeCall("OnApplicationPause", [&] { m.OnApplicationPause(paused); });
  });
}

void Engine::SendApplicationQuit() {
  ForEachMono(*this,
              [&](MonoBehaviour& m) { SafeCall("OnApplicationQuit", [&] { m.OnApplicationQuit(); }); });
}

// ---- scenes ----

std::vector<Scene*> Engine::loadedScenes() { return {activeScene_.get(), dontDestroyScene_.get()}; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparation prepare) {
  if (!sceneBuilders_.count(name)) sceneOrder_.push_back(name);
  sceneBuilders_[name] = {std::move(builder), std::move(prepare)};
}

std::vector<std::string> Engine::SceneNames() const { return sceneOrder_; }

void Engine::RequestLoad(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
    return;
  }
  pendingLoad_ = name;
  pendingLoadOrder_ = ++loadRequests_;
}

AsyncOperation* Engine::RequestLoadAsync(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
    return nullptr;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->sceneName = name;
  op->requestFrame = Time::frameCount();
  op->order = ++loadRequests_;
  const auto& prepare = sceneBuilders_[name].second;
  if (prepare) {
    AsyncOperation* raw = op.get();
    op->worker = std::thread([prepare, raw] {
      // An exception must neither leave the thread (that ends the program) nor hold the load
      // forever: it is reported on the main thread and the scene is built all the same.
      try {
        prepare();
      } catch (const std::exception& e) {
        raw->preparationError = e.what();
      } catch (...) {
        raw->preparationError = "unknown exception";
      }
      raw->prepared = true;
    });
  } else {
    op->prepared = true;
  }
  asyncOps_.push_back(std::move(op));
  return asyncOps_.back().get();
}

int Engine::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener) {
  const int id = nextListenerId_++;
  sceneLoaded_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
    return false;
  }
  ReplaceActiveScene(name);
  return true;
}

void Engine::ActivatePendingScene() {
  // Loads activate one per frame in the order they were asked for, so the last request is the
  // scene that stays: a LoadScene waits for the background loads asked before it (also for one
  // held by allowSceneActivation), and a background load never overtakes an earlier request.
  AsyncOperation* next = nullptr;
  for (auto& op : asyncOps_) {
    if (op->isDone()) continue;
    // Progress shows after a frame has passed, as a background load would.
    if (Time::frameCount() > op->requestFrame &&
        Recording::HandOver("scene", op->order, op->prepared, op->requestFrame)) {
      // A replay, or a headless run's fixed hand-over, takes the preparation at its frame,
      // waiting for it if need be.
      if (!op->prepared && op->worker.joinable()) op->worker.join();
      op->SetProgress(0.9f);
    }
    if (!next) next = op.get();
  }
  if (!pendingLoad_.empty() && (!next || pendingLoadOrder_ < next->order)) {
    std::string name;
    name.swap(pendingLoad_);
    ReplaceActiveScene(name);
    return;
  }
  if (!next || next->progress() < 0.9f || !next->allowSceneActivation) return;
  if (next->worker.joinable()) next->worker.join();
  if (!next->preparationError.empty()) {
    Log::Error("Scene '{}' preparation failed: {}", next->sceneName, next->preparationError);
  }
  ReplaceActiveScene(next->sceneName);
  next->SetDone();
  if (next->completed) {
    auto completed = next->completed;  // the callback may replace itself
    SafeCall("AsyncOperation.completed", [&] { completed(*next); });
  }
}

void Engine::ReplaceActiveScene(const std::string& name) {
  ForEachSubsystem([&](Subsystem& s) { s.OnSceneUnloading(*activeScene_); });
  while (!activeScene_->roots().empty()) DestroyNow(activeScene_->roots().back().get());
  int index = 0;
  for (size_t i = 0; i < sceneOrder_.size(); ++i) {
    if (sceneOrder_[i] == name) index = static_cast<int>(i);
  }
  activeScene_ = std::make_unique<Scene>(name, index);
  {
    LifecycleHold hold;
    SafeCall("Scene builder", [&] { sceneBuilders_[name].first(*activeScene_); });
  }
  ForEachSubsystem([&](Subsystem& s) { s.OnSceneLoaded(*activeScene_); });
  auto listeners = sceneLoaded_;
  for (auto& entry : listeners) {
    SafeCall("sceneLoaded", [&] { entry.second(*activeScene_, LoadSceneMode::Single); });
  }
}

}  // namespace engine
