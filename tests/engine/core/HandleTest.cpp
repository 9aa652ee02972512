/*
 * Checks that a Handle turns null once its target is destroyed and does not resolve to a later
 * object that takes the same registry slot. The tests take handles while the objects live, destroy
 * through DestroyImmediate or the deferred Destroy, and then read only the handles, because the
 * raw pointers dangle by then.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"

using namespace engine;
using coretest::Probe;

namespace {

class HandleTest : public coretest::CoreTest {};

TEST_F(HandleTest, HandleToADestroyedObjectOrComponentIsNull) {
  Probe* p = Spawn("p");
  Handle<GameObject> go(p->gameObject());
  Handle<Probe> probe(p);
  Handle<Transform> t(p->transform());
  EXPECT_TRUE(go && probe && t);
  EXPECT_EQ(probe, p);

  Object::DestroyImmediate(p);  // the component only
  EXPECT_FALSE(probe);
  EXPECT_TRUE(probe == nullptr);
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_TRUE(probe.IsNull());
  EXPECT_TRUE(go);

  Object::DestroyImmediate(go.Get());
  EXPECT_FALSE(go);
  EXPECT_FALSE(t) << "its components go with it";
  EXPECT_TRUE(Handle<GameObject>() == nullptr);
  EXPECT_EQ(go, Handle<GameObject>()) << "a dead handle equals the null handle";
}

TEST_F(HandleTest, AReusedRegistrySlotDoesNotReviveAnOldHandle) {
  GameObject* first = GameObject::Create("first");
  Handle<GameObject> old(first);
  // Kept as a plain number, since first may not be touched after the destroy.
  const uint32_t slot = old.index();
  Object::DestroyImmediate(first);
  // Freed slots are reused: the next object takes it, with a new generation.
  GameObject* second = GameObject::Create("second");
  Handle<GameObject> fresh(second);
  bool reused = false;
  // The object and its components all hold registry slots, so any one of them may have taken the
  // freed one.
  for (const auto& c : second->components()) reused |= c->registrySlot() == slot;
  reused |= fresh.index() == slot;
  ASSERT_TRUE(reused) << "the test needs the slot to be reused";
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_FALSE(old == fresh);
  EXPECT_TRUE(fresh);
}

TEST_F(HandleTest, ConversionsBetweenHandleTypes) {
  Probe* p = Spawn("p");
  Handle<Probe> derived(p);
  Handle<MonoBehaviour> base = derived;
  Handle<Component> component = base;
  EXPECT_EQ(base.Get(), p);
  EXPECT_EQ(component.Get(), p);
  // Widening converts implicitly, but narrowing goes through As, which gives a null handle on a
  // type mismatch.
  EXPECT_EQ(base.As<Probe>().Get(), p);
  EXPECT_EQ(component.As<Transform>().Get(), nullptr) << "not a Transform";
  Handle<Component> transform(p->transform());
  EXPECT_EQ(transform.As<Probe>().Get(), nullptr);
  EXPECT_EQ(transform.As<Transform>().Get(), p->transform());
  Object::DestroyImmediate(p->gameObject());
  EXPECT_FALSE(base);
  EXPECT_FALSE(component.As<Probe>()) << "As on a dead handle is null";
}

TEST_F(HandleTest, HandlesTurnNullOnlyAtTheEndOfTheFrameForDeferredDestroy) {
  Probe* p = Spawn("p");
  Handle<Probe> h(p);
  Object::Destroy(h);  // through the handle overload
  // Destroy has only marked the probe; the flush inside Step is what ends it.
  EXPECT_TRUE(h);
  EXPECT_TRUE(p->IsMarkedForDestroy());
  Step();
  EXPECT_FALSE(h);
}

}  // namespace
