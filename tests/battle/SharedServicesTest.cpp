#include <gtest/gtest.h>

#include "battle/EventCenter.h"
#include "battle/GameObjectPool.h"
#include "battle/IReset.h"
#include "battle/MonoSingleton.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class ServicesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EventCenter::Clear();
  }
  void TearDown() override {
    EventCenter::Clear();
    SceneTest::TearDown();
  }
};

struct ScorePanel {
  void AddScoreTween(int money) { total += money; }
  void OnPair(int a, int b) { total += a * b; }
  void OnRespawn() { ++respawns; }
  int total = 0;
  int respawns = 0;
};

TEST_F(ServicesTest, BroadcastBeforeAnyListenerDoesNothing) {
  EXPECT_TRUE(EventCenter::Broadcast(EventTypeEnum::AddScore, 100).ok);
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(ServicesTest, ListenersRunInOrderAndTheSameOneTwiceRunsTwice) {
  ScorePanel a, b;
  std::vector<int> order;
  EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>([&](int) { order.push_back(1); }, &order, 1));
  EventCenter::AddListener(EventTypeEnum::AddScore, &a, &ScorePanel::AddScoreTween);
  EventCenter::AddListener(EventTypeEnum::AddScore, &a, &ScorePanel::AddScoreTween);
  EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>([&](int) { order.push_back(2); }, &order, 2));
  EventCenter::Broadcast(EventTypeEnum::AddScore, 5);
  EXPECT_EQ(a.total, 10);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.total, 0);
}

TEST_F(ServicesTest, AddingAnotherSignatureFailsAndKeepsTheListener) {
  ScorePanel p;
  EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::AddScoreTween);
  EventResult r = EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::OnPair);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error,
            "尝试为事件AddScore添加不同类型的委托，当前事件所对应的委托是CallBack<int>，要添加的委托类型为CallBack<int, int>");
  EXPECT_TRUE(Logged(r.error));
  EventCenter::Broadcast(EventTypeEnum::AddScore, 3);
  EXPECT_EQ(p.total, 3);
  EXPECT_EQ(EventCenter::ListenerCount(EventTypeEnum::AddScore), 1u);
}

TEST_F(ServicesTest, RemovingTheLastListenerRemovesTheEntry) {
  ScorePanel p;
  EventCenter::AddListener(EventTypeEnum::AdRespawn, &p, &ScorePanel::OnRespawn);
  EXPECT_TRUE(EventCenter::RemoveListener(EventTypeEnum::AdRespawn, &p, &ScorePanel::OnRespawn).ok);
  EXPECT_FALSE(EventCenter::HasEntry(EventTypeEnum::AdRespawn));
  EventResult again = EventCenter::RemoveListener(EventTypeEnum::AdRespawn, &p, &ScorePanel::OnRespawn);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, "移除监听错误：没有事件码AdRespawn");
}

TEST_F(ServicesTest, RemoveWithWrongSignatureAndBroadcastWithWrongArgumentsFail) {
  ScorePanel p;
  EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::AddScoreTween);
  EventResult r = EventCenter::RemoveListener(EventTypeEnum::AddScore, &p, &ScorePanel::OnRespawn);
  EXPECT_EQ(r.error,
            "移除监听错误：尝试为事件AddScore移除不同类型的委托，当前委托类型为CallBack<int>，要移除的委托类型为CallBack");
  EventResult b = EventCenter::Broadcast(EventTypeEnum::AddScore);
  EXPECT_EQ(b.error, "广播事件错误：事件AddScore对应委托具有不同的类型");
  EXPECT_EQ(p.total, 0);
  EXPECT_EQ(EventCenter::ListenerCount(EventTypeEnum::AddScore), 1u);
}

TEST_F(ServicesTest, RemoveTakesTheLastOccurrenceAndAListenerMayRemoveItselfDuringBroadcast) {
  ScorePanel p;
  int calls = 0;
  CallBack<> self([&] {
    ++calls;
    EventCenter::RemoveListener(EventTypeEnum::RotateControl, CallBack<>([] {}, &calls));
  }, &calls);
  EventCenter::AddListener(EventTypeEnum::RotateControl, self);
  EventCenter::AddListener(EventTypeEnum::RotateControl, &p, &ScorePanel::OnRespawn);
  EventCenter::Broadcast(EventTypeEnum::RotateControl);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.respawns, 1) << "the broadcast runs over the listeners it started with";
  EventCenter::Broadcast(EventTypeEnum::RotateControl);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.respawns, 2);
}

class Manager final : public MonoSingleton<Manager> {
 public:
  void Awake() override { sawSelf = Instance() == this; }
  bool sawSelf = false;
};

TEST_F(ServicesTest, SingletonCreatesOnceFindsExistingAndReportsDuplicates) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->sawSelf);
  EXPECT_EQ(m->gameObject()->name(), "Manager");
  EXPECT_EQ(Manager::Instance(), m);
  Object::Destroy(m->gameObject());
  Step();
  EXPECT_NE(Manager::Instance(), nullptr) << "a destroyed instance is found or made again";
}

class Quiet final : public MonoSingleton<Quiet> {};

TEST_F(ServicesTest, SingletonWithTwoSceneInstancesLogsAndUsesTheFirst) {
  GameObject::Create("first")->AddComponent<Quiet>();
  GameObject::Create("second")->AddComponent<Quiet>();
  Quiet* found = Quiet::Instance();
  EXPECT_EQ(found->gameObject()->name(), "first");
  EXPECT_TRUE(Logged("Quiet的实例在当前场景不唯一"));
  EXPECT_EQ(Quiet::Instance(), found);
}

class Resettable final : public MonoBehaviour, public IReset {
 public:
  void ResetStatus() override { ++resets; }
  void Reflect(Reflector& r) override { MonoBehaviour::Reflect(r); }
  int resets = 0;
};

TEST_F(ServicesTest, PoolReusesTheFirstFreeCopyAndResetsIt) {
  GameObject* tpl = GameObject::Create("Bullet_Prefab");
  tpl->AddComponent<Resettable>();
  tpl->SetActive(false);
  auto* pool = GameObjectPool::Instance();
  GameObject* a = pool->CreateObject(tpl, Vector3(1, 0, 0), Quaternion::identity());
  GameObject* b = pool->CreateObject(tpl, Vector3(2, 0, 0), Quaternion::identity());
  ASSERT_NE(a, b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->GetComponent<Resettable>()->resets, 0) << "a new copy is not reset";
  pool->CloseGameObjectImmediately(b);
  pool->CloseGameObjectImmediately(a);
  GameObject* again = pool->CreateObject(tpl, Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(again, a) << "the copy that entered the pool first";
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->GetComponent<Resettable>()->resets, 1);
  EXPECT_NEAR(a->transform()->position().x, 5.0f, 1e-5f);
  EXPECT_EQ(pool->gameObjectPool["Bullet_Prefab"].size(), 2u);
}

TEST_F(ServicesTest, PoolDelayedCloseKeysAndRemoval) {
  GameObject* tpl = GameObject::Create("Coin");
  auto* pool = GameObjectPool::Instance();
  GameObject* parent = GameObject::Create("Holder");
  parent->transform()->SetPosition(Vector3(0, 3, 0));
  GameObject* c = pool->CreateObject(tpl, parent->transform());
  EXPECT_EQ(c->transform()->parent(), parent->transform());
  EXPECT_NEAR(c->transform()->position().y, 3.0f, 1e-5f);
  pool->CloseGameObjectDelay(c, 0.5f);
  Step(20);
  EXPECT_TRUE(c->activeSelf());
  Step(20);
  EXPECT_FALSE(c->activeSelf());
  pool->CloseGameObjectWithKey("NoSuchKey");  // nothing happens
  GameObject* d = pool->CreateObject(tpl, Vector3::zero(), Quaternion::identity());
  EXPECT_EQ(d, c);
  pool->CloseGameObjectWithKey("Coin");
  EXPECT_FALSE(d->activeSelf());
  Handle<GameObject> h(d);
  pool->RemoveKey(tpl);
  Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(pool->gameObjectPool.count("Coin"), 0u);
}

TEST_F(ServicesTest, PoolSkipsACopyDestroyedBehindItsBack) {
  GameObject* tpl = GameObject::Create("Spark");
  auto* pool = GameObjectPool::Instance();
  GameObject* a = pool->CreateObject(tpl, Vector3::zero(), Quaternion::identity());
  pool->CloseGameObjectImmediately(a);
  Object::Destroy(a);
  Step();
  GameObject* b = pool->CreateObject(tpl, Vector3::zero(), Quaternion::identity());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pool->gameObjectPool["Spark"].size(), 1u);
}

TEST_F(ServicesTest, PoolWithNoTemplateFails) {
  EXPECT_EQ(GameObjectPool::Instance()->CreateObject(nullptr, Vector3::zero(), Quaternion::identity()), nullptr);
  EXPECT_FALSE(errorLines.empty());
}

}  // namespace
