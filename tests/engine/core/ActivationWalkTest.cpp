#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

// A parent with three children a, b, c and three scripts x, y, z of its own. The middle child (or
// script) acts from inside one lifecycle call while the parent is switched on or off; every other
// member must still end up in the state the switch asks for.
enum class Act { Reorder, Reparent, DestroyEarlier, DestroySelfLater, AddChild };

struct WalkCase {
  const char* name;
  bool activate;     // the walk switches the parent on (else off)
  const char* call;  // "Awake", "OnEnable" or "OnDisable"
  Act act;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ActivationWalk : public coretest::CoreTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  Probe* Child(const std::string& id) {
    Probe* p = Spawn(id, parent->transform());
    probes.emplace_back(p);
    return p;
  }

  // Every live probe: OnEnable and OnDisable balanced against its state, the state what its
  // object and flag ask for, at most one Awake; then one frame reaches exactly the enabled ones.
  void ExpectConsistent() {
    for (const auto& h : probes) {
      Probe* p = h.Get();
      if (!p || p->IsMarkedForDestroy()) continue;
      const bool want = p->enabled() && p->gameObject()->activeInHierarchy();
      EXPECT_EQ(p->isActiveAndEnabled(), want) << p->id;
      EXPECT_LE(Count(p->id + ".Awake"), 1) << p->id;
      EXPECT_EQ(Count(p->id + ".OnEnable") - Count(p->id + ".OnDisable"), want ? 1 : 0) << p->id;
    }
    std::vector<std::pair<Handle<Probe>, int>> updates;
    for (const auto& h : probes) {
      if (Probe* p = h.Get()) updates.emplace_back(h, Count(p->id + ".Update"));
    }
    Step();
    for (const auto& [h, before] : updates) {
      Probe* p = h.Get();
      if (!p) continue;
      EXPECT_EQ(Count(p->id + ".Update") - before, p->isActiveAndEnabled() ? 1 : 0) << p->id;
    }
  }

  GameObject* parent = nullptr;
  GameObject* elsewhere = nullptr;
  std::vector<Handle<Probe>> probes;
};

TEST_P(ActivationWalk, EveryChildAndComponentGetsItsCallOnce) {
  const WalkCase& c = GetParam();
  parent = GameObject::Create("parent");
  elsewhere = GameObject::Create("elsewhere");
  if (c.activate) parent->SetActive(false);
  Child("a");
  Probe* b = Child("b");
  Child("c");
  // Scripts on one object: the parent itself.
  Probe* y = nullptr;
  {
    LifecycleHold hold;
    for (const char* id : {"x", "y", "z"}) {
      Probe* p = parent->AddComponent<Probe>();
      p->id = id;
      probes.emplace_back(p);
      if (p->id == "y") y = p;
    }
  }
  Step();

  // Round 1: the child acts; round 2: the script.
  int round = 1;
  bool done = false;
  auto act = [&](Probe& self, bool isChild) {
    if (done || isChild != (round == 1)) return;
    done = true;
    switch (c.act) {
      case Act::Reorder:
        // A component cannot move; only the child reorders.
        if (isChild) self.transform()->SetAsLastSibling();
        break;
      case Act::Reparent:
        if (isChild) self.transform()->SetParent(elsewhere->transform());
        break;
      case Act::DestroyEarlier:
        if (isChild) {
          Object::DestroyImmediate(parent->transform()->GetChild(0)->gameObject());
        } else {
          Object::DestroyImmediate(parent->GetComponents<Probe>()[0]);
        }
        break;
      case Act::DestroySelfLater:
        Object::Destroy(isChild ? static_cast<Object*>(self.gameObject()) : &self);
        break;
      case Act::AddChild: {
        Probe* n = Spawn(isChild ? "n" : "m", parent->transform());
        probes.emplace_back(n);
        break;
      }
    }
  };
  // The hooks capture this body's locals: none may run after it returns (engine shutdown).
  struct Unhook {
    std::vector<Handle<Probe>>& probes;
    ~Unhook() {
      for (const auto& h : probes) {
        if (Probe* p = h.Get()) p->onAwake = p->onEnable = p->onDisable = nullptr;
      }
    }
  } unhook{probes};
  for (auto [probe, isChild] : {std::pair{b, true}, std::pair{y, false}}) {
    Probe::Hook hook = [&act, isChild = isChild](Probe& self) { act(self, isChild); };
    const std::string call = c.call;
    if (call == "Awake") probe->onAwake = hook;
    if (call == "OnEnable") probe->onEnable = hook;
    if (call == "OnDisable") probe->onDisable = hook;
  }

  parent->SetActive(c.activate);
  EXPECT_TRUE(done) << "the child's hook ran";
  ExpectConsistent();
  if (std::string(c.call) == "Awake") return;  // once per script
  round = 2;
  done = false;
  parent->SetActive(!c.activate);
  parent->SetActive(c.activate);
  EXPECT_TRUE(done) << "the script's hook ran";
  ExpectConsistent();
}

// Awake runs only on the first activation; the walks that switch the parent on use it there.
INSTANTIATE_TEST_SUITE_P(
    Acts, ActivationWalk,
    ::testing::Values(WalkCase{"ReorderInOnEnable", true, "OnEnable", Act::Reorder},
                      WalkCase{"ReorderInAwake", true, "Awake", Act::Reorder},
                      WalkCase{"ReorderInOnDisable", false, "OnDisable", Act::Reorder},
                      WalkCase{"ReparentInAwake", true, "Awake", Act::Reparent},
                      WalkCase{"ReparentInOnEnable", true, "OnEnable", Act::Reparent},
                      WalkCase{"ReparentInOnDisable", false, "OnDisable", Act::Reparent},
                      WalkCase{"DestroyEarlierInAwake", true, "Awake", Act::DestroyEarlier},
                      WalkCase{"DestroyEarlierInOnEnable", true, "OnEnable", Act::DestroyEarlier},
                      WalkCase{"DestroyEarlierInOnDisable", false, "OnDisable", Act::DestroyEarlier},
                      WalkCase{"DestroySelfInAwake", true, "Awake", Act::DestroySelfLater},
                      WalkCase{"DestroySelfInOnEnable", true, "OnEnable", Act::DestroySelfLater},
                      WalkCase{"DestroySelfInOnDisable", false, "OnDisable", Act::DestroySelfLater},
                      WalkCase{"AddChildInAwake", true, "Awake", Act::AddChild},
                      WalkCase{"AddChildInOnEnable", true, "OnEnable", Act::AddChild},
                      WalkCase{"AddChildInOnDisable", false, "OnDisable", Act::AddChild}),
    [](const auto& info) { return std::string(info.param.name); });

class ActivationWalkTest : public coretest::CoreTest {};

TEST_F(ActivationWalkTest, AChildMovedToTheFrontDuringActivationStartsItsSiblingsToo) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  Spawn("a", parent->transform(), [](Probe& p) {
    p.onEnable = [](Probe& self) { self.transform()->SetAsLastSibling(); };
  });
  Spawn("b", parent->transform());
  Spawn("c", parent->transform());
  parent->SetActive(true);
  Step();
  for (const char* id : {"a", "b", "c"}) {
    EXPECT_EQ(Of(id), (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"})) << id;
  }
}

TEST_F(ActivationWalkTest, DestroyImmediateOfTheParentFromAChildsOnDisableEndsTheWalk) {
  GameObject* parent = GameObject::Create("parent");
  Handle<GameObject> ph(parent);
  Spawn("a", parent->transform(), [ph](Probe& p) {
    p.onDisable = [ph](Probe&) { Object::DestroyImmediate(ph.Get()); };
  });
  Spawn("b", parent->transform());
  Step();
  parent->SetActive(false);
  EXPECT_FALSE(ph);
  EXPECT_EQ(Count("a.OnDestroy"), 1);
  EXPECT_EQ(Count("b.OnDisable"), 1);
  EXPECT_EQ(Count("b.OnDestroy"), 1);
  Step();
}

}  // namespace

namespace {

class DestroyWalkTest : public coretest::CoreTest {};

// The destroy walk has the same hazards as activation: a child that tries to leave its parent
// from its own OnDisable (an effect detaching itself to finish) must not cost a sibling its
// OnDestroy, nor live on marked but never freed. The move is refused: the tree goes as a whole.
TEST_F(DestroyWalkTest, AChildCannotLeaveATreeBeingDestroyedAndNoSiblingIsSkipped) {
  GameObject* keep = GameObject::Create("keep");
  GameObject* parent = GameObject::Create("parent");
  Spawn("a", parent->transform(), [keep](Probe& p) {
    p.onDisable = [keep](Probe& self) { self.transform()->SetParent(keep->transform()); };
  });
  Spawn("b", parent->transform());
  Spawn("c", parent->transform());
  Step();
  Object::Destroy(parent);
  Step();
  EXPECT_EQ(GameObject::Find("parent"), nullptr);
  EXPECT_EQ(keep->transform()->childCount(), 0);
  EXPECT_TRUE(Logged("Cannot change the parent of 'a' while it or its new parent is being destroyed"));
  for (const char* id : {"a", "b", "c"}) {
    EXPECT_EQ(Count(std::string(id) + ".OnDisable"), 1) << id;
    EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1) << id;
  }
}

TEST_F(DestroyWalkTest, DestroyImmediateOfAnEarlierSiblingFromOnDestroySkipsNobody) {
  GameObject* parent = GameObject::Create("parent");
  Probe* a = Spawn("a", parent->transform());
  Handle<GameObject> ah(a->gameObject());
  Spawn("b", parent->transform(), [ah](Probe& p) {
    p.onDisable = [ah](Probe&) { Object::DestroyImmediate(ah.Get()); };
  });
  Spawn("c", parent->transform());
  Step();
  Object::DestroyImmediate(parent);
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1) << id;
}

}  // namespace
