// The frame loop stops calling a hook a class does not override: what each class does override
// must still be called every frame, wherever in its class chain the override sits.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

std::map<std::string, int> calls;

class LateOnly : public MonoBehaviour {
 public:
  void LateUpdate() override { ++calls[gameObject()->name() + ".LateUpdate"]; }
};

// Adds Update below a class that has only LateUpdate.
class LateAndUpdate : public LateOnly {
 public:
  void Update() override { ++calls[gameObject()->name() + ".Update"]; }
};

// Inherits LateUpdate and overrides nothing.
class Inherits final : public LateOnly {};

class FixedOnly final : public MonoBehaviour {
 public:
  void FixedUpdate() override { ++calls[gameObject()->name() + ".FixedUpdate"]; }
};

class RendersLines final : public MonoBehaviour {
 public:
  void OnRenderObject() override { ++calls[gameObject()->name() + ".OnRenderObject"]; }
};

// Switches another behaviour on or off from its Update.
class Switcher final : public MonoBehaviour {
 public:
  void Update() override {
    if (target) target->SetEnabled(on);
  }
  Behaviour* target = nullptr;
  bool on = true;
};

class FrameHookTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    calls.clear();
  }
  template <class T>
  T* Make(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
  }
};

TEST_F(FrameHookTest, EachOverriddenHookRunsEveryFrameAndNothingElse) {
  Make<LateOnly>("late");
  Make<LateAndUpdate>("both");
  Make<Inherits>("inherits");
  Make<FixedOnly>("fixed");
  Step(30);  // half a second: 25 fixed steps at 0.02 s
  EXPECT_EQ(calls, (std::map<std::string, int>{{"late.LateUpdate", 30},
                                               {"both.LateUpdate", 30},
                                               {"both.Update", 30},
                                               {"inherits.LateUpdate", 30},
                                               {"fixed.FixedUpdate", 25}}));
}

TEST_F(FrameHookTest, SkippedHooksStaySkippedAcrossDisableAndClone) {
  auto* both = Make<LateAndUpdate>("both");
  auto* fixed = Make<FixedOnly>("fixed");
  Step(3);
  both->SetEnabled(false);
  fixed->gameObject()->SetActive(false);
  Step(3);
  both->SetEnabled(true);
  fixed->gameObject()->SetActive(true);
  // A copy of a behaviour whose unused hooks were found has its own overrides all the same.
  GameObject* copy = Object::Instantiate(both->gameObject());
  copy->SetName("copy");
  calls.clear();
  Step(6);  // 0.1 s: 5 fixed steps
  EXPECT_EQ(calls, (std::map<std::string, int>{{"both.LateUpdate", 6},
                                               {"both.Update", 6},
                                               {"copy.LateUpdate", 6},
                                               {"copy.Update", 6},
                                               {"fixed.FixedUpdate", 5}}));
}

// The loops skip inactive behaviours by a flag kept beside them: a change made from a hook must
// count at once, for behaviours before and after the one that made it.
TEST_F(FrameHookTest, EnablingFromAnotherUpdateCountsTheSameFrame) {
  auto* before = Make<LateAndUpdate>("before");
  auto* switcher = Make<Switcher>("switcher");
  auto* after = Make<LateAndUpdate>("after");
  Step();
  before->SetEnabled(false);
  after->SetEnabled(false);
  switcher->target = after;
  Step();  // `after` comes on during the Update loop, before its own place in it
  EXPECT_EQ(calls["after.Update"], 2);
  EXPECT_EQ(calls["after.LateUpdate"], 2);
  switcher->target = before;
  Step();  // `before` comes on after its place in the Update loop: LateUpdate only
  EXPECT_EQ(calls["before.Update"], 1);
  EXPECT_EQ(calls["before.LateUpdate"], 2);
  switcher->on = false;
  switcher->target = after;
  Step();  // switched off before its turn: nothing more
  EXPECT_EQ(calls["after.Update"], 3);
  EXPECT_EQ(calls["after.LateUpdate"], 3);
}

TEST_F(FrameHookTest, RenderObjectHooksReachOnlyActiveScriptsThatHaveOne) {
  Make<RendersLines>("lines");
  auto* off = Make<RendersLines>("off");
  Make<LateOnly>("late");
  off->SetEnabled(false);
  for (int i = 0; i < 3; ++i) engine().RunRenderObjectHooks();
  off->SetEnabled(true);
  engine().RunRenderObjectHooks();
  EXPECT_EQ(calls["lines.OnRenderObject"], 4);
  EXPECT_EQ(calls["off.OnRenderObject"], 1);
}

}  // namespace
