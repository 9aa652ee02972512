/*
 * Drives the panel stack on a real canvas and checks the order of lifecycle calls, the reuse of
 * instances, the pop animations, the toasts and the backdrop clicks. SetUp registers in-memory
 * templates and builds the canvas branch that opened panels land under; a push then makes or
 * reuses an instance there. Recording panels report through a global pointer to the fixture's log,
 * so a test clears the log when it wants just the calls that follow. Clicks travel through input,
 * event system and raycaster, except where a covered backdrop is invoked directly. The click
 * relay, the text-id component and the panel name table are checked at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneTest.h"
#include "ui/TipsPanel.h"
#include "ui/UIEventListener.h"
#include "ui/UIManager.h"
#include "ui/mTextAdd.h"

using namespace engine;

namespace {

// Panels are built from templates by the engine and cannot be handed the fixture, so they find its
// log here. Null outside a test, which Add treats as "record nothing".
std::vector<std::string>* gLog = nullptr;

// Writes its lifecycle calls, and what the stack's top was during OnEnter, into gLog.
class RecordingPanel final : public UIBase {
 public:
  // Runs once per instance, so the number of "create" entries tells a reused panel from a second
  // one.
  void Awake() override {
    UIBase::Awake();
    Add("create");
  }
  void OnEnter() override {
    // Read before the base call, so the entry shows the stack as the manager left it. A first push
    // gives "none", which proves that OnEnter runs before the panel is put on the stack.
    UIBase* top = UIManager::Instance()->top();
    Add("enter(top=" + (top ? top->gameObject()->name() : std::string("none")) + ")");
    UIBase::OnEnter();
  }
  void OnPause() override { Add("pause"); }
  void OnResume() override { Add("resume"); }
  void OnExit() override {
    Add("exit");
    UIBase::OnExit();
  }
  void AutoPopEvent() override { Add("autopop"); }

 private:
  // Entries look like "ShopPanel(Clone):pause". The prefix is the instance name, so one log can
  // hold the interleaved calls of several panels.
  void Add(const std::string& what) {
    if (gLog) gLog->push_back(gameObject()->name() + ":" + what);
  }
};

// Anchors on the parent's corners plus a zero size delta make the rectangle exactly as large as
// its parent.
RectTransform* Stretched(GameObject* go) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(Vector2::zero(), Vector2::one());
  rt->SetSizeDelta(Vector2::zero());
  return rt;
}

// The root / backdrop / body layout every panel template follows.
template <class Panel>
std::unique_ptr<GameObject> PanelTemplate(const std::string& name, bool autoPop) {
  auto root = GameObject::CreateTemplate(name);
  Stretched(root.get());
  // Set on the template, so that an instance already carries the flag when it opens.
  root->AddComponent<Panel>()->AutoPop = autoPop;
  GameObject* backdrop = GameObject::Create("bg", root->transform());
  Stretched(backdrop);
  // The image gives the backdrop something for the raycaster to hit; a click beside the body lands
  // here.
  backdrop->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
  GameObject* body = GameObject::Create("body", backdrop->transform());
  auto* brt = body->AddComponent<RectTransform>();
  brt->SetSizeDelta(Vector2(600, 400));
  body->AddComponent<Image>();
  return root;
}

class UIManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Equal to the scaler's reference resolution below, so both ratios are 1 and the canvas scale
    // is 1 whatever the match value. Click positions in pixels are therefore canvas units too.
    Screen::SetSize(1920, 1080);
    gLog = &log;
    // Static text outlives a test, so it starts out empty here.
    TipsPanel::tipsStr.clear();
    // The lambdas run later, at the first push. Capturing the pointer by value is enough, because
    // it points to a string literal.
    for (const char* kind : {"ShopPanel", "WeaponPanel", "SettingPanel"}) {
      Resources::RegisterPrefab(std::string("Prefabs/UI/") + kind,
                                [kind] { return PanelTemplate<RecordingPanel>(kind, false); });
    }
    // The one template with AutoPop on; the backdrop tests compare it with ShopPanel.
    Resources::RegisterPrefab("Prefabs/UI/RankPanel",
                              [] { return PanelTemplate<RecordingPanel>("RankPanel", true); });
    // Has no UIBase on purpose: a push finds the template but no panel on it, and must take the
    // error path.
    Resources::RegisterPrefab("Prefabs/UI/RatePanel", [] {
      auto root = GameObject::CreateTemplate("RatePanel");
      Stretched(root.get());
      return root;
    });
    Resources::RegisterPrefab("Prefabs/UI/TipsPanel", [] {
      auto root = GameObject::CreateTemplate("TipsPanel");
      auto* rt = root->AddComponent<RectTransform>();
      rt->SetSizeDelta(Vector2(800, 100));
      root->AddComponent<TipsPanel>();
      GameObject* bg = GameObject::Create("bg", root->transform());
      Stretched(bg);
      // Keeps the toast's background out of raycasts, so it does not swallow clicks meant for the
      // panel below.
      bg->AddComponent<Image>()->raycastTarget = false;
      GameObject* label = GameObject::Create("text", bg->transform());
      Stretched(label);
      label->AddComponent<Text>();
      return root;
    });

    GameObject* canvas = GameObject::Create("UICanvas");
    canvas->AddComponent<RectTransform>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1920, 1080);
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    // The names matter: the manager looks for UICanvas/bg/PopPanel, as its error message spells
    // out.
    GameObject* bg = GameObject::Create("bg", canvas->transform());
    Stretched(bg);
    pop = GameObject::Create("PopPanel", bg->transform());
    Stretched(pop);
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    SceneTest::TearDown();
    gLog = nullptr;
    Resources::ClearPrefabInstances();
    // The scale is global and the toast test sets it to zero; left there, later tests would run on
    // a stopped clock.
    Time::SetTimeScale(1);
  }

  static UIManager& M() { return *UIManager::Instance(); }
  // Lists the stack from bottom to top. An instance that was pushed twice shows up twice.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (UIBase* p : UIManager::Instance()->stack()) out.push_back(p->gameObject()->name());
    return out;
  }
  // Looks at direct children, closed panels included, so a result of 1 after a reopen means that
  // no second instance was made.
  int CountUnderPop(const std::string& name) const {
    int n = 0;
    for (const auto& c : pop->children()) n += c->name() == name ? 1 : 0;
    return n;
  }
  // The position alone decides what is hit. Press and release get a frame each, so that the event
  // system sees two separate changes.
  void Click(GameObject* go, Vector2 at) {
    (void)go;
    auto* in = Input::System();
    in->PointerDown(at);
    Step();
    in->PointerUp(at);
    Step();
  }

  std::vector<std::string> log;
  GameObject* pop = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(UIManagerTest, PushPushPopCallsTheOperationsInOrder) {
  M().PushPanel(UIPanelType::ShopPanel);
  M().PushPanel(UIPanelType::WeaponPanel);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ShopPanel(Clone)", "WeaponPanel(Clone)"}));
  M().PopPanel("WeaponPanel(Clone)");
  // The second push pauses the old top before the new panel is even created, and WeaponPanel still
  // sees ShopPanel as the top while it enters. The pop runs the other way: exit first, then resume
  // for the panel uncovered.
  EXPECT_EQ(log, (std::vector<std::string>{"ShopPanel(Clone):create", "ShopPanel(Clone):enter(top=none)",
                                           "ShopPanel(Clone):pause", "WeaponPanel(Clone):create",
                                           "WeaponPanel(Clone):enter(top=ShopPanel(Clone))",
                                           "WeaponPanel(Clone):exit", "ShopPanel(Clone):resume"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"ShopPanel(Clone)"});
  // The instance sits under the canvas parent, active, and stays there after its pop.
  UIBase* weapon = M().GetUI(UIPanelType::WeaponPanel);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform()->parent(), pop->transform());
  EXPECT_TRUE(weapon->gameObject()->activeSelf());
}

// A pop names the instance it wants closed and takes effect just when that is the top. The first
// call covers the empty stack, where there is no top to compare with.
TEST_F(UIManagerTest, PopsThatDoNotMatchTheTopAreIgnored) {
  M().PopPanel("ShopPanel(Clone)");
  EXPECT_TRUE(Names().empty());
  M().PushPanel(UIPanelType::ShopPanel);
  M().PushPanel(UIPanelType::WeaponPanel);
  log.clear();
  M().PopPanel("ShopPanel(Clone)");  // open but covered
  M().PopPanel("ShopPanel");         // not the instance name
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_TRUE(errorLines.empty()) << "ignored without a message";
}

// The stack holds entries, not distinct panels. The second push pauses and re-enters the same
// instance without a "create", and one pop removes one entry, so the panel exits and then resumes
// as its own successor.
TEST_F(UIManagerTest, PushingTheTopAgainStacksTheSameInstanceTwice) {
  M().PushPanel(UIPanelType::ShopPanel);
  log.clear();
  M().PushPanel(UIPanelType::ShopPanel);
  EXPECT_EQ(log, (std::vector<std::string>{"ShopPanel(Clone):pause",
                                           "ShopPanel(Clone):enter(top=ShopPanel(Clone))"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"ShopPanel(Clone)", "ShopPanel(Clone)"}));
  log.clear();
  M().PopPanel("ShopPanel(Clone)");
  EXPECT_EQ(log, (std::vector<std::string>{"ShopPanel(Clone):exit", "ShopPanel(Clone):resume"}));
  EXPECT_EQ(CountUnderPop("ShopPanel(Clone)"), 1);
}

TEST_F(UIManagerTest, ReopeningReusesTheInstanceAndDrawsItOnTop) {
  EXPECT_EQ(M().GetUI(UIPanelType::ShopPanel), nullptr) << "GetUI never creates";
  M().PushPanel(UIPanelType::ShopPanel);
  UIBase* first = M().GetUI(UIPanelType::ShopPanel);
  M().PopPanel("ShopPanel(Clone)");
  M().PushPanel(UIPanelType::WeaponPanel);
  // WeaponPanel was added in between and is the last child by now. Reopening has to move ShopPanel
  // behind it in the child order, since later siblings are drawn on top.
  M().PushPanel(UIPanelType::ShopPanel);
  EXPECT_EQ(M().GetUI(UIPanelType::ShopPanel), first);
  EXPECT_EQ(CountUnderPop("ShopPanel(Clone)"), 1);
  EXPECT_EQ(pop->transform()->GetChild(pop->transform()->childCount() - 1)->gameObject(),
            first->gameObject());
  // The log was not cleared in this test, so the count covers both openings.
  int creates = 0;
  for (const auto& l : log) creates += l == "ShopPanel(Clone):create" ? 1 : 0;
  EXPECT_EQ(creates, 1);
}

TEST_F(UIManagerTest, PopInAndPopOutAnimateTheBody) {
  M().PushPanel(UIPanelType::ShopPanel);
  UIBase* shop = M().GetUI(UIPanelType::ShopPanel);
  // Root, then backdrop, then body, as PanelTemplate nests them.
  Transform* body = shop->transform()->GetChild(0)->GetChild(0);
  // The push itself sets the zero scale, before a frame has passed, so the panel does not flash at
  // full size.
  EXPECT_EQ(body->localScale(), Vector3::zero());
  Advance(0.1);
  EXPECT_GT(body->localScale().x, 0.3f);
  Advance(0.2);
  EXPECT_EQ(body->localScale(), Vector3::one());
  M().PopPanel("ShopPanel(Clone)");
  Advance(0.3);
  EXPECT_EQ(body->localScale(), Vector3::zero());
  EXPECT_EQ(shop->transform()->localScale(), Vector3::zero()) << "closed panels stay active at scale zero";

  // Reopened while still shrinking: the old pop-out must not hide the reopened panel.
  M().PushPanel(UIPanelType::ShopPanel);
  Advance(0.1);
  // Closed 0.1 s into the pop-in and reopened 0.05 s later. The 0.5 s that follow outlast the 0.3
  // s in which a pop-out is over, so a leftover completion would have set the root's scale to zero
  // by the checks.
  M().PopPanel("ShopPanel(Clone)");
  Advance(0.05);
  M().PushPanel(UIPanelType::ShopPanel);
  Advance(0.5);
  EXPECT_EQ(shop->transform()->localScale(), Vector3::one());
  EXPECT_EQ(body->localScale(), Vector3::one());
}

TEST_F(UIManagerTest, BackdropClickPopsAutoPopPanelsOnly) {
  M().PushPanel(UIPanelType::ShopPanel);
  Advance(0.3);
  log.clear();
  // A corner of the backdrop, outside the 600 × 400 body.
  Click(nullptr, Vector2(100, 100));
  EXPECT_TRUE(log.empty()) << "AutoPop off: the backdrop does nothing";
  EXPECT_EQ(Names().size(), 1u);

  M().PushPanel(UIPanelType::RankPanel);
  Advance(0.3);
  log.clear();
  Click(nullptr, Vector2(100, 100));
  // The pop finishes, with the lower panel resumed, before AutoPopEvent runs, so that hook already
  // sees the new top.
  EXPECT_EQ(log, (std::vector<std::string>{"RankPanel(Clone):exit", "ShopPanel(Clone):resume",
                                           "RankPanel(Clone):autopop"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"ShopPanel(Clone)"});
}

// RankPanel lies under ShopPanel, so the pop by its name does not match the top and is ignored,
// yet the event still follows. The click carries a null object, which the handler has to cope
// with.
TEST_F(UIManagerTest, AutoPopEventRunsEvenWhenThePopDoesNot) {
  M().PushPanel(UIPanelType::RankPanel);
  M().PushPanel(UIPanelType::ShopPanel);
  log.clear();
  // The rank panel's backdrop is covered; deliver its click directly.
  UIBase* rank = M().GetUI(UIPanelType::RankPanel);
  UIEventListener::GET(rank->transform()->GetChild(0)->gameObject())->OnClick.Invoke(nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"RankPanel(Clone):autopop"});
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(UIManagerTest, MissingOrBrokenTemplatesAreReportedAndChangeNothing) {
  M().PushPanel(UIPanelType::ShopPanel);
  log.clear();
  // Three ways to fail: no template registered, a template without UIBase, and an unregistered
  // kind on the toast path. The empty log afterwards shows that the instance is obtained before
  // the old top is paused.
  M().PushPanel(UIPanelType::LuckyWheelPanel);
  EXPECT_TRUE(Logged("Assets file path not be found in Resources: Prefabs/UI/LuckyWheelPanel"));
  M().PushPanel(UIPanelType::RatePanel);
  EXPECT_TRUE(Logged("RatePanel has no UIBase"));
  M().PushTips(UIPanelType::TryWeaponPanel, false);
  EXPECT_TRUE(log.empty()) << "the top was not paused for a panel that never came";
  EXPECT_EQ(Names(), std::vector<std::string>{"ShopPanel(Clone)"});
  // The failed attempt leaves nothing behind that a later lookup would return.
  EXPECT_EQ(M().GetUI(UIPanelType::RatePanel), nullptr);
}

TEST_F(UIManagerTest, ToastsRiseFadeAndRestartOnUnscaledTime) {
  Time::SetTimeScale(0);  // paused game: the toast still plays
  M().PushPanel(UIPanelType::ShopPanel);
  log.clear();
  TipsPanel::tipsStr = "Not enough money!";
  M().PushTips(UIPanelType::TipsPanel, false);
  EXPECT_TRUE(Names() == std::vector<std::string>{"ShopPanel(Clone)"}) << "never on the stack";
  EXPECT_TRUE(log.empty()) << "the panel below is not told";
  auto* tips = dynamic_cast<TipsPanel*>(M().GetUI(UIPanelType::TipsPanel));
  ASSERT_NE(tips, nullptr);
  auto* rt = dynamic_cast<RectTransform*>(tips->transform());
  Text* text = tips->gameObject()->GetComponentInChildren<Text>();
  Image* image = tips->gameObject()->GetComponentInChildren<Image>();
  EXPECT_EQ(text->text(), "Not enough money!");
  // The start position is set by the call itself, before any frame.
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -750);
  Advance(0.6);
  const float risen = rt->anchoredPosition().y;
  EXPECT_GT(risen, -600);

  // A second toast restarts the same animation from its beginning, with the new text.
  TipsPanel::tipsStr = "Second";
  M().PushTips(UIPanelType::TipsPanel, false);
  EXPECT_EQ(text->text(), "Second");
  Step();
  EXPECT_LT(rt->anchoredPosition().y, risen - 50) << "back near the start";
  // One frame plus 0.95 s is just short of the rise's end: the toast is within a unit of -500 and
  // still opaque. The next 0.3 s fall into the fade, and 0.4 s more finish it at -450 with zero
  // alpha and zero scale.
  Advance(0.95);
  EXPECT_NEAR(rt->anchoredPosition().y, -500, 1.0f);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "no fading before the rise is over";
  Advance(0.3);
  EXPECT_LT(text->color.a, 1.0f);
  Advance(0.4);
  EXPECT_NEAR(rt->anchoredPosition().y, -450, 0.5f);
  EXPECT_FLOAT_EQ(text->color.a, 0.0f);
  EXPECT_EQ(tips->transform()->localScale(), Vector3::zero());

  // Done but kept: the next toast plays again in full.
  TipsPanel::tipsStr = "Third";
  M().PushTips(UIPanelType::TipsPanel, false);
  // Scale and alpha are restored inside the push; otherwise the finished toast would stay
  // invisible.
  EXPECT_EQ(tips->transform()->localScale(), Vector3::one());
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  Step();
  EXPECT_LT(rt->anchoredPosition().y, -700);
  EXPECT_EQ(CountUnderPop("TipsPanel(Clone)"), 1);
}

TEST_F(UIManagerTest, ShowTimesTipPutsAnObjectOverThePanels) {
  M().PushPanel(UIPanelType::ShopPanel);
  GameObject* elsewhere = GameObject::Create("elsewhere");
  // An off-origin parent makes the later check mean something: had the tip kept its world position
  // when moved, its local position would not be zero.
  elsewhere->transform()->SetPosition(Vector3(5, 6, 7));
  GameObject* tip = GameObject::Create("coin", elsewhere->transform());
  tip->AddComponent<RectTransform>()->SetSizeDelta(Vector2(50, 50));
  tip->SetActive(false);
  M().ShowTimesTip(tip);
  EXPECT_EQ(tip->transform()->parent(), pop->transform());
  EXPECT_EQ(tip->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(tip->transform()->GetSiblingIndex(), pop->transform()->childCount() - 1);
  EXPECT_TRUE(tip->activeSelf());
}

TEST_F(UIManagerTest, MissingCanvasParentIsAnError) {
  // Switching the object off is enough, because the lookup does not find an inactive PopPanel.
  pop->SetActive(false);
  M().PushPanel(UIPanelType::ShopPanel);
  EXPECT_TRUE(Logged("the interface has no UICanvas/bg/PopPanel"));
}

TEST_F(UIManagerTest, EventListenerRelaysClicksWithItsObject) {
  GameObject* canvas = GameObject::Find("UICanvas");
  GameObject* w = GameObject::Create("widget", canvas->transform());
  w->AddComponent<RectTransform>()->SetSizeDelta(Vector2(100, 100));
  w->AddComponent<Image>();
  // The first call adds the listener and later calls return the same one, so handlers from
  // different places share it. Null gives null.
  UIEventListener* l = UIEventListener::GET(w);
  EXPECT_EQ(UIEventListener::GET(w), l);
  EXPECT_EQ(UIEventListener::GET(nullptr), nullptr);
  std::vector<GameObject*> clicked;
  int downs = 0;
  l->OnClick.AddListener([&](GameObject* go) { clicked.push_back(go); });
  l->OnMouseDown.AddListener([&](GameObject*) { ++downs; });
  // The middle of the 1920 × 1080 screen, where the 100 × 100 widget sits as no anchors or offset
  // were set.
  Click(w, Vector2(960, 540));
  EXPECT_EQ(clicked, std::vector<GameObject*>{w});
  EXPECT_EQ(downs, 1);
}

TEST_F(UIManagerTest, TextIdsFillFromTheLanguageTable) {
  GameObject* canvas = GameObject::Find("UICanvas");
  GameObject* a = GameObject::Create("tip", canvas->transform());
  a->AddComponent<RectTransform>();
  a->AddComponent<Text>()->SetText("placeholder");
  // The key is assigned after AddComponent has returned, so the table lookup has to wait for the
  // Step below; a lookup on creation would see no key.
  a->AddComponent<mTextAdd>()->m_key = "1047";
  GameObject* b = GameObject::Create("unknown", canvas->transform());
  b->AddComponent<RectTransform>();
  b->AddComponent<Text>()->SetText("placeholder");
  b->AddComponent<mTextAdd>()->m_key = "no such id";
  Step();
  EXPECT_EQ(a->GetComponent<Text>()->text(), "Not enough money!");
  EXPECT_EQ(b->GetComponent<Text>()->text(), "") << "an unknown id leaves the widget empty";
}

// Needs no scene, hence no fixture. The numbering has a gap: 14 is not a kind and yields an empty
// name, while 15 is one, so code that walks the values must expect empty names.
TEST(UIPanelTypeTest, NamesMatchTheKinds) {
  EXPECT_EQ(UIPanelTypeName(UIPanelType::BattlePanel), "BattlePanel");
  EXPECT_EQ(UIPanelTypeName(UIPanelType::RMecPanel), "RMecPanel");
  EXPECT_EQ(static_cast<int>(UIPanelType::OnlineRevenuePanel), 15);
  EXPECT_EQ(UIPanelTypeName(static_cast<UIPanelType>(14)), "");
  EXPECT_EQ(UIPanelTypeFromName("FailPanel"), UIPanelType::FailPanel);
  EXPECT_FALSE(UIPanelTypeFromName("Nope").has_value());
}

}  // namespace
