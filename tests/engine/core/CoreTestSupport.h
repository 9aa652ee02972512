#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "support/SceneTest.h"

namespace coretest {

using Calls = std::vector<std::string>;

// A script that writes every lifecycle call to a journal as "id.Call" and then runs the hook set
// for that call, so a test can act from inside any point of the lifecycle.
class Probe : public engine::MonoBehaviour {
 public:
  using Hook = std::function<void(Probe&)>;

  void Awake() override { Call("Awake", onAwake); }
  void OnEnable() override { Call("OnEnable", onEnable); }
  void Start() override { Call("Start", onStart); }
  // Not journaled: frame journals would depend on where the fixed clock stands.
  void FixedUpdate() override { Call(nullptr, onFixedUpdate); }
  void Update() override { Call("Update", onUpdate); }
  void LateUpdate() override { Call("LateUpdate", onLateUpdate); }
  void OnDisable() override { Call("OnDisable", onDisable); }
  void OnDestroy() override { Call("OnDestroy", onDestroy); }
  void OnApplicationFocus(bool hasFocus) override { Call(hasFocus ? "Focus" : "Blur", onEvent); }
  void OnApplicationPause(bool paused) override { Call(paused ? "Pause" : "Resume", onEvent); }
  void OnApplicationQuit() override { Call("Quit", onEvent); }

  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("id", id);
  }

  std::string id = "?";
  Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy, onEvent;

  static inline Calls* journal = nullptr;

 private:
  void Call(const char* what, const Hook& hook) {
    if (journal && what) journal->push_back(id + "." + what);
    // A copy: the hook may destroy this probe, and with it the stored function.
    if (hook) {
      Hook h = hook;
      h(*this);
    }
  }
};

class CoreTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Probe::journal = &journal;
  }
  void TearDown() override {
    SceneTest::TearDown();
    Probe::journal = nullptr;
  }

  // A new object named `id` with a probe; `setup` runs before the probe's Awake.
  Probe* Spawn(const std::string& id, engine::Transform* parent = nullptr,
               const std::function<void(Probe&)>& setup = {}) {
    engine::LifecycleHold hold;
    auto* p = engine::GameObject::Create(id, parent)->AddComponent<Probe>();
    p->id = id;
    if (setup) setup(*p);
    return p;
  }

  // The calls the probe `id` received, in order, without its id.
  [[nodiscard]] Calls Of(const std::string& id) const {
    Calls out;
    const std::string prefix = id + ".";
    for (const auto& c : journal) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
    }
    return out;
  }
  [[nodiscard]] int Count(const std::string& call) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), call));
  }
  [[nodiscard]] int IndexOf(const std::string& call) const {
    auto it = std::find(journal.begin(), journal.end(), call);
    return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
  }

  Calls journal;
};

}  // namespace coretest
