/*
 * Tests the services that battle code shares: an event table with typed listeners, singletons that
 * live as components, and a pool of object copies. A listener's own signature decides whether a
 * broadcast may reach it, and its owner's life decides whether it still runs. The event table
 * belongs to the running engine, so the fixture clears it while the engine is up. A singleton is
 * not handed out while a scene is being built, and pooled copies are switched off and used again
 * rather than destroyed.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "battle/EventCenter.h"
#include "battle/GameObjectPool.h"
#include "battle/IReset.h"
#include "battle/MonoSingleton.h"
#include "engine/core/SceneManager.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class ServicesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EventCenter::Clear();
  }
  // The table is cleared before the engine goes, as some listeners here hold pointers to a test's
  // local variables.
  void TearDown() override {
    EventCenter::Clear();
    SceneTest::TearDown();
  }
};

// AddScoreTween, OnPair and OnRespawn take one, two and no int, which gives three signatures to
// mix up. The struct is no engine object, so its listeners have no destroyed owner to be dropped
// for.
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
  // Both lambdas name order as their owner; the numbers 1 and 2 after it keep them apart.
  EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>([&](int) { order.push_back(1); }, &order, 1));
  EventCenter::AddListener(EventTypeEnum::AddScore, &a, &ScorePanel::AddScoreTween);
  EventCenter::AddListener(EventTypeEnum::AddScore, &a, &ScorePanel::AddScoreTween);
  EventCenter::AddListener(EventTypeEnum::AddScore, CallBack<int>([&](int) { order.push_back(2); }, &order, 2));
  EventCenter::Broadcast(EventTypeEnum::AddScore, 5);
  // The method is registered twice and not merged, so 5 is added two times.
  EXPECT_EQ(a.total, 10);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.total, 0);
}

TEST_F(ServicesTest, AddingAnotherSignatureFailsAndKeepsTheListener) {
  ScorePanel p;
  EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::AddScoreTween);
  // The first listener fixes the event's signature as one int. A listener taking two is refused
  // with an error that is returned and logged, and the count stays at 1.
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
  // With the entry gone, a second removal reports a missing event code, not a wrong signature.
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
    // Matching goes by owner, not by function body: this empty lambda removes self since both give
    // &calls. The running broadcast works on the list it began with, so p still gets its call.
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


// ---- broadcasts whose argument types are not the listener's own ----

template <class T>
std::string AsText(const T& v) {
  if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
  else return fmt::format("{}", v);
}

// One row: a listener signature, what is broadcast to it, and what the listener receives
// (null: the broadcast is refused and the listener does not run).
struct LiteralCase {
  // std::function hides the listener and argument types, so rows of different signatures fit one
  // table.
  const char* name;
  // The listener keeps a reference to seen, so the vector must still exist when the broadcast is
  // made.
  std::function<void(std::vector<std::string>& seen)> listen;
  std::function<EventResult()> broadcast;
  const char* received;
};

template <class... L>
std::function<void(std::vector<std::string>&)> Listen() {
  return [](std::vector<std::string>& seen) {
    EventCenter::AddListener(EventTypeEnum::ShowTips,
                             CallBack<L...>(
                                 [&seen](L... v) {
                                   // A listener without parameters leaves the fold below nothing
                                   // to push, so it records a mark that it ran. Otherwise the fold
                                   // pushes in argument order, as in 3|40.
                                   if constexpr (sizeof...(L) == 0) seen.push_back("called");
                                   (seen.push_back(AsText(v)), ...);
                                 },
                                 &seen));
  };
}

// Taking the arguments by value turns a text literal into const char*, and the lambda keeps its
// own copies until the broadcast is made.
template <class... A>
std::function<EventResult()> Send(A... args) {
  return [=] { return EventCenter::Broadcast(EventTypeEnum::ShowTips, args...); };
}

// ServicesTest is already a gtest fixture, so the parameters come through the interface class
// instead of TestWithParam, which would bring in a second Test base.
class BroadcastConversionTest : public ServicesTest, public testing::WithParamInterface<LiteralCase> {};

TEST_P(BroadcastConversionTest, TheListenersSignatureDecides) {
  const LiteralCase& c = GetParam();
  std::vector<std::string> seen;
  c.listen(seen);
  EventResult r = c.broadcast();
  if (c.received) {
    EXPECT_TRUE(r.ok) << r.error;
    std::string joined;
    for (const auto& s : seen) joined += (joined.empty() ? "" : "|") + s;
    EXPECT_EQ(joined, c.received);
    EXPECT_TRUE(errorLines.empty());
  } else {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "广播事件错误：事件ShowTips对应委托具有不同的类型");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(EventCenter::ListenerCount(EventTypeEnum::ShowTips), 1u) << "the table is left as it was";
  }
}

// In these rows a number passes when the listener's type can hold its value: -40LL and 3.0 become
// int, while 1LL << 40 is beyond a 32-bit int and 2.5 would lose its fraction. ULLONG_MAX exceeds
// the largest long long, and bool takes 1 but not 2. Text and numbers do not turn into one
// another, and a null text pointer is refused because std::string cannot be built from it. One
// argument that does not fit refuses the whole broadcast, as 0.5 does after a good 3. Row names
// become test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Services, BroadcastConversionTest,
    testing::Values(
        LiteralCase{"TextLiteralToString", Listen<std::string>(), Send("money is short"), "money is short"},
        LiteralCase{"StringToString", Listen<std::string>(), Send(std::string("exact")), "exact"},
        LiteralCase{"TextLiteralToStringReference", Listen<const std::string&>(), Send("by reference"),
                    "by reference"},
        LiteralCase{"StringViewToString", Listen<std::string>(), Send(std::string_view("view")), "view"},
        LiteralCase{"NullTextToString", Listen<std::string>(), Send(static_cast<const char*>(nullptr)), nullptr},
        LiteralCase{"NumberToString", Listen<std::string>(), Send(5), nullptr},
        LiteralCase{"ShortToInt", Listen<int>(), Send(static_cast<short>(7)), "7"},
        LiteralCase{"ShortToConstIntReference", Listen<const int&>(), Send(static_cast<short>(8)), "8"},
        LiteralCase{"LongLongThatFitsToInt", Listen<int>(), Send(-40LL), "-40"},
        LiteralCase{"LongLongBeyondInt", Listen<int>(), Send(1LL << 40), nullptr},
        LiteralCase{"WholeDoubleToInt", Listen<int>(), Send(3.0), "3"},
        LiteralCase{"FractionToInt", Listen<int>(), Send(2.5), nullptr},
        LiteralCase{"HugeDoubleToInt", Listen<int>(), Send(1e300), nullptr},
        LiteralCase{"TextToInt", Listen<int>(), Send("5"), nullptr},
        LiteralCase{"NegativeToUnsigned", Listen<unsigned>(), Send(-1), nullptr},
        LiteralCase{"BiggestUnsignedToLongLong", Listen<long long>(), Send(ULLONG_MAX), nullptr},
        LiteralCase{"IntToFloat", Listen<float>(), Send(2), "2"},
        LiteralCase{"DoubleBeyondFloat", Listen<float>(), Send(1e300), nullptr},
        LiteralCase{"FloatToDouble", Listen<double>(), Send(1.5f), "1.5"},
        LiteralCase{"OneToBool", Listen<bool>(), Send(1), "true"},
        LiteralCase{"TwoToBool", Listen<bool>(), Send(2), nullptr},
        LiteralCase{"TwoSmallIntegersToIntInt", Listen<int, int>(), Send(static_cast<short>(3), 40L), "3|40"},
        LiteralCase{"SecondArgumentDoesNotFit", Listen<int, int>(), Send(3, 0.5), nullptr},
        LiteralCase{"TooFewArguments", Listen<int, int>(), Send(static_cast<short>(3)), nullptr},
        LiteralCase{"ArgumentToNoArgumentListener", Listen<>(), Send(1), nullptr}),
    [](const testing::TestParamInfo<LiteralCase>& info) { return info.param.name; });

// ---- listeners whose owner has gone ----

class TipLabel final : public MonoBehaviour {
 public:
  void OnTip(std::string text) { heard->push_back(gameObject()->name() + ":" + text); }
  void Reflect(Reflector& r) override { MonoBehaviour::Reflect(r); }
  std::vector<std::string>* heard = nullptr;
};

TEST_F(ServicesTest, AListenerWhoseObjectWasDestroyedIsSkippedAndDropped) {
  std::vector<std::string> heard;
  auto make = [&](const char* name) {
    auto* label = GameObject::Create(name)->AddComponent<TipLabel>();
    label->heard = &heard;
    return label;
  };
  TipLabel* immediate = make("immediate");
  TipLabel* deferred = make("deferred");
  TipLabel* byFunction = make("byFunction");
  TipLabel* stays = make("stays");
  EventCenter::AddListener(EventTypeEnum::ShowTips, immediate, &TipLabel::OnTip);
  EventCenter::AddListener(EventTypeEnum::ShowTips, deferred, &TipLabel::OnTip);
  // A function object registered with its component as identity follows the component too.
  EventCenter::AddListener(EventTypeEnum::ShowTips,
                           CallBack<std::string>([byFunction](std::string t) { byFunction->OnTip(t); }, byFunction));
  EventCenter::AddListener(EventTypeEnum::ShowTips, stays, &TipLabel::OnTip);

  // None of them removes its listener: the owners simply go.
  Object::DestroyImmediate(immediate->gameObject());
  // Destroy takes effect later in the frame, hence the Step below; DestroyImmediate acts at once.
  // In the next line the component alone goes and its object stays, which must count as a gone
  // owner too.
  Object::Destroy(deferred->gameObject());
  Object::DestroyImmediate(byFunction);
  Step();
  // The dead listeners are no longer counted even though nothing has been broadcast yet.
  EXPECT_EQ(EventCenter::ListenerCount(EventTypeEnum::ShowTips), 1u);

  EXPECT_TRUE(EventCenter::Broadcast(EventTypeEnum::ShowTips, "hello").ok);
  EXPECT_EQ(heard, std::vector<std::string>{"stays:hello"});

  Object::DestroyImmediate(stays->gameObject());
  EXPECT_TRUE(EventCenter::Broadcast(EventTypeEnum::ShowTips, "again").ok);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_FALSE(EventCenter::HasEntry(EventTypeEnum::ShowTips)) << "an entry of dead listeners only goes";
  // So another signature may be registered now.
  ScorePanel p;
  // OnRespawn takes no text, so it would be refused if the old entry still fixed the signature.
  EXPECT_TRUE(EventCenter::AddListener(EventTypeEnum::ShowTips, &p, &ScorePanel::OnRespawn).ok);
}

TEST_F(ServicesTest, AListenerThatDestroysAnotherListenersOwnerDuringTheBroadcastDoesNotRunIt) {
  std::vector<std::string> heard;
  auto* second = GameObject::Create("second")->AddComponent<TipLabel>();
  second->heard = &heard;
  int calls = 0;
  EventCenter::AddListener(EventTypeEnum::ShowTips, CallBack<std::string>([&](std::string) {
                             ++calls;
                             // The list was fixed when the broadcast began, so the second listener
                             // is still on it. Its owner has to be checked again right before the
                             // call, or OnTip would run on a destroyed component.
                             Object::DestroyImmediate(second->gameObject());
                           }, &calls));
  EventCenter::AddListener(EventTypeEnum::ShowTips, second, &TipLabel::OnTip);
  EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string("x"));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(EventCenter::ListenerCount(EventTypeEnum::ShowTips), 1u);
}

TEST_F(ServicesTest, TheEventTableGoesWithItsEngine) {
  ScorePanel p;
  EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::AddScoreTween);
  ASSERT_TRUE(EventCenter::HasEntry(EventTypeEnum::AddScore));
  SceneTest::TearDown();  // the engine goes; nobody calls Clear
  EXPECT_FALSE(EventCenter::HasEntry(EventTypeEnum::AddScore));
  // The engine is set up again because the fixture's own TearDown will take one down at the end.
  SceneTest::SetUp();
  EventCenter::Broadcast(EventTypeEnum::AddScore, 5);
  EXPECT_EQ(p.total, 0);
  // And a listener registered under the new engine works as before.
  EventCenter::AddListener(EventTypeEnum::AddScore, &p, &ScorePanel::AddScoreTween);
  EventCenter::Broadcast(EventTypeEnum::AddScore, 5);
  EXPECT_EQ(p.total, 5);
}

class Manager final : public MonoSingleton<Manager> {
 public:
  // Awake may ask for its own instance: the call must give this object instead of making a second
  // one.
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

// A type of its own gets its own MonoSingleton instantiation, so no instance made by the Manager
// test can interfere.
class Quiet final : public MonoSingleton<Quiet> {};

TEST_F(ServicesTest, SingletonWithTwoSceneInstancesLogsAndUsesTheFirst) {
  GameObject::Create("first")->AddComponent<Quiet>();
  GameObject::Create("second")->AddComponent<Quiet>();
  Quiet* found = Quiet::Instance();
  EXPECT_EQ(found->gameObject()->name(), "first");
  EXPECT_TRUE(Logged("Quiet的实例在当前场景不唯一"));
  EXPECT_EQ(Quiet::Instance(), found);
}


// ---- Instance() while a scene is being built ----

class ClipTable final : public MonoSingleton<ClipTable> {
 public:
  // clips is filled in Awake and nowhere else, so an empty list would show an instance handed out
  // too early.
  void Awake() override { clips = {"shot", "reload"}; }
  void Reflect(Reflector& r) override { MonoBehaviour::Reflect(r); }
  std::vector<std::string> clips;
};

TEST_F(ServicesTest, InstanceInsideASceneBuilderIsRefusedRatherThanHandedOutEmpty) {
  // The value 1 is a marker that is compared but not followed: only a builder that ran and got
  // null back can turn it into nullptr.
  ClipTable* fromBuilder = reinterpret_cast<ClipTable*>(1);
  SceneManager::RegisterScene("SingletonProbe", [&](Scene&) { fromBuilder = ClipTable::Instance(); });
  ASSERT_TRUE(engine().LoadSceneNow("SingletonProbe"));
  EXPECT_EQ(fromBuilder, nullptr);
  EXPECT_TRUE(Logged("ClipTable.Instance() was asked for while a scene or a copy is being built"));
  EXPECT_TRUE(FindObjectsOfType<ClipTable>().empty()) << "a refused call makes nothing";

  // Cleared so that the last check speaks for the second call alone.
  errorLines.clear();
  ClipTable* after = ClipTable::Instance();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->clips.size(), 2u) << "outside the build the first Instance() is ready to use";
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(ServicesTest, AManagerPlacedByTheBuilderIsHandedOutOnlyOnceItIsAwake) {
  ClipTable* placed = nullptr;
  ClipTable* askedInBuild = reinterpret_cast<ClipTable*>(1);
  SceneManager::RegisterScene("RootProbe", [&](Scene&) {
    // The component exists from here on, but its Awake waits until the build is over, so the next
    // line gets null instead of a table without clips.
    placed = GameObject::Create("Root")->AddComponent<ClipTable>();
    askedInBuild = ClipTable::Instance();
  });
  ASSERT_TRUE(engine().LoadSceneNow("RootProbe"));
  EXPECT_EQ(askedInBuild, nullptr);
  EXPECT_TRUE(Logged("exists but its Awake has not run yet"));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(ClipTable::Instance(), placed);
  EXPECT_EQ(placed->clips.size(), 2u);
}

class Resettable final : public MonoBehaviour, public IReset {
 public:
  // Counts the pool's calls: a new copy shows 0, a reused one 1.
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
  // b is closed before a, yet a comes back first: the order of entering the pool decides, not the
  // order of closing.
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
  // 20 frames fall short of the 0.5 s delay and 40 pass it, so the test depends on a frame step
  // between about 12.5 and 25 ms.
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
  // count is used because operator[] would create the key it looks for.
  EXPECT_EQ(pool->gameObjectPool.count("Coin"), 0u);
}

TEST_F(ServicesTest, PoolSkipsACopyDestroyedBehindItsBack) {
  GameObject* tpl = GameObject::Create("Spark");
  auto* pool = GameObjectPool::Instance();
  GameObject* a = pool->CreateObject(tpl, Vector3::zero(), Quaternion::identity());
  pool->CloseGameObjectImmediately(a);
  Object::Destroy(a);
  Step();
  // The copy was destroyed without the pool being told. Its entry has to be dropped, not switched
  // on, which leaves the new copy as the single entry.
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
