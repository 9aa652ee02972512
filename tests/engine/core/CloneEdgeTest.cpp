/*
 * Checks the corners of Object::Instantiate: a component that cannot be default-constructed, a
 * null source, an inactive source, and an object that clones itself in the middle of its own
 * Update. The tests read the outcome from the probe journal, the log and lookups on the copy.
 * Probe reflects its id, so a copy writes under the same id as its source and a count by id covers
 * both.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

// Made only with an argument, so the engine has no way to make another one.
class Tuned final : public MonoBehaviour {
 public:
  explicit Tuned(int level) : level(level) {}
  int level;
};

class CloneEdgeTest : public coretest::CoreTest {};

TEST_F(CloneEdgeTest, AComponentWithoutDefaultConstructorIsLeftOutWithAnError) {
  Resources::RegisterPrefab("Tests/CloneEdge/Tuned", [] {
    auto root = GameObject::CreateTemplate("TunedThing");
    root->AddComponent<Tuned>(3);
    root->AddComponent<Probe>()->id = "copy";
    // A second Tuned one level down shows that leaving out a child's component does not cost the
    // child itself.
    GameObject::Create("Child", root->transform())->AddComponent<Tuned>(4);
    return root;
  });
  GameObject* prefab = Resources::LoadPrefab("Tests/CloneEdge/Tuned");
  ASSERT_NE(prefab, nullptr);
  GameObject* copy = Object::Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Tuned>(), nullptr);
  EXPECT_NE(copy->GetComponent<Probe>(), nullptr) << "the rest is copied";
  EXPECT_NE(copy->transform()->Find("Child"), nullptr);
  EXPECT_TRUE(
      Logged("Instantiate: component Tuned of 'TunedThing' cannot be copied (no default constructor)"));
  EXPECT_TRUE(Logged("Instantiate: component Tuned of 'Child' cannot be copied"));
  EXPECT_EQ(Of("copy"), (Calls{"Awake", "OnEnable"}));
  Step();
  EXPECT_EQ(Count("copy.Start"), 1);
}

TEST_F(CloneEdgeTest, InstantiateOfNothingIsAnErrorAndOfAnInactiveObjectStaysAsleep) {
  EXPECT_EQ(Object::Instantiate(nullptr), nullptr);
  EXPECT_TRUE(Logged("Instantiate: the object to instantiate is null"));
  Probe* row = Spawn("row");
  row->gameObject()->SetActive(false);  // a row template kept inactive in a panel
  // Drops the source's own Awake, OnEnable and OnDisable, which carry the same id the copy will
  // use.
  journal.clear();
  GameObject* copy = Object::Instantiate(row->gameObject(), row->transform()->parent());
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(journal.empty()) << "no Awake until the copy is switched on";
  copy->SetActive(true);
  EXPECT_EQ(journal, (Calls{"row.Awake", "row.OnEnable"}));
}

TEST_F(CloneEdgeTest, CloningAnObjectFromItsOwnUpdate) {
  int copies = 0;
  Spawn("src", nullptr, [&](Probe& p) {
    p.onUpdate = [&](Probe& self) {
      // Probe does not reflect its hooks, so the copy has none; the counter keeps the source from
      // cloning itself again on the second Step.
      if (copies++ == 0) Object::Instantiate(self.gameObject());
    };
  });
  Step();
  EXPECT_EQ(Count("src.Awake"), 2) << "the original and its copy";
  Step();
  EXPECT_EQ(Count("src.Start"), 2);
  EXPECT_NE(GameObject::Find("src(Clone)"), nullptr);
}

}  // namespace
