/*
 * Runs the home screen: header, page switching, toasts, the money effect, the prize wheel, the
 * trophy fly-in and reloading behind a black fade. Awake wires the buttons, Start subscribes to
 * profile changes and events, and OnDestroy undoes the subscriptions. AddMoney writes to the
 * profile and leaves the label to OnProfileChanged. The wheel passes its state through fields:
 * RotateControl sets the prize and first step, Turning uses up the step, and PrizeRoutine pays.
 * Listeners hold a Handle to the hub because they can outlive it.
 */
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/BattleLauncher.h"
#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/NumberFormat.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "services/AudioManager.h"
#include "screens/StagePanel.h"
#include "ui/AddMoneyTween.h"
#include "ui/BattlePanel.h"
#include "ui/HomeInterfaces.h"
#include "ui/TipsPanel.h"
#include "ui/UIEventListener.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Handle;
using engine::Vector3;

namespace {

void Click() { AudioManager::Instance()->PlaySound(AudioType::按钮点击, 1); }

// An unset target is skipped, so a layout may leave a button out. The listener ignores the clicked
// object and just runs the action.
void OnClick(const Handle<GameObject>& target, std::function<void()> action) {
  if (GameObject* go = target.Get()) {
    UIEventListener::GET(go)->OnClick.AddListener([a = std::move(action)](GameObject*) { a(); });
  }
}

}  // namespace

// Maps u from 0 to 1 onto the inside of a segment, from 3 to 48.42 degrees past its start, which
// keeps the stop off the start line. Segment 0 with u = 0.5 gives 25.71.
float UIController::EndAngle(int segment, float u) {
  const float from = static_cast<float>(segment) * kSegmentDegrees + 3.0f;
  const float to = static_cast<float>(segment) * kSegmentDegrees + 48.42f;
  return from + (to - from) * u;
}

int UIController::SegmentAt(float degrees) {
  // fmod keeps the sign of its input: -370 becomes -10, and the next line turns that into 350.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself, so the result is capped at the last
  // segment, 6.
  return std::min(6, static_cast<int>(a / kSegmentDegrees));
}

// ---- lifecycle ----

void UIController::Awake() {
  // Entry 2 counts as the open page at the start, so the first MenuBtnOpen knows what to hide. A
  // shorter list leaves the handle empty, and then nothing is hidden.
  LastOpen = list_HomePanel.size() > 2 ? list_HomePanel[2] : Handle<GameObject>();
  IMenuShell::Register(this);
  Handle<UIController> self(this);
  OnClick(btn_Rank, [self] {
    if (!self.Get()) return;
    Click();
    UIManager::Instance()->PushPanel(UIPanelType::RankPanel);
  });
  OnClick(btn_PlayerInfo, [self] {
    if (!self.Get()) return;
    Click();
    UIManager::Instance()->PushPanel(UIPanelType::PlayerInfoPanel);
  });
  OnClick(btn_Double1, [self] {
    if (!self.Get()) return;
    Click();
    GameManager::Instance()->ShowRewardAD(10);
  });
  OnClick(_imageBG, [self] {
    if (UIController* hub = self.Get()) {
      if (GameObject* popup = hub->_rewards.Get()) popup->SetActive(false);
    }
  });
}

void UIController::Start() {
  Handle<UIController> self(this);
  profileKey_ = SaveData::Instance().AddPropertyChanged([self](const std::string& property) {
    if (UIController* hub = self.Get()) hub->OnProfileChanged(property);
  });
  // Kept together with the key, because the key belongs to the SaveData instance that issued it;
  // OnDestroy compares the two generations before using it.
  profileGeneration_ = SaveData::InstanceGeneration();
  EventCenter::AddListener(EventTypeEnum::ShowTips, this, &UIController::ShowTips);
  EventCenter::AddListener(EventTypeEnum::RotateControl, this, &UIController::RotateControl);
  // Lets OnDestroy skip the removals when Start has not run.
  subscribed_ = true;
  ShowHeader();
  ShowLevel();
  (void)AudioManager::Instance();
  Enter();
}

void UIController::OnDestroy() {
  if (subscribed_) {
    EventCenter::RemoveListener(EventTypeEnum::ShowTips, this, &UIController::ShowTips);
    EventCenter::RemoveListener(EventTypeEnum::RotateControl, this, &UIController::RotateControl);
    // A profile loaded since has its own subscribers; ours went with the old one.
    if (SaveData::HasInstance() && SaveData::InstanceGeneration() == profileGeneration_) {
      SaveData::Instance().RemovePropertyChanged(profileKey_);
    }
  }
  MonoSingleton<UIController>::OnDestroy();
}

void UIController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) AddMoney(1, 2);
}

void UIController::LateUpdate() {
  // The home group stands above the banner while one shows, so the bottom bar is never under it.
  // While the ad screen has no banner the path is looked for twice a second, not every frame.
  if (!banner_.Get() && engine::Time::frameCount() % 30 == 0) banner_ = GameObject::Find(kBannerPath);
  GameObject* banner = banner_.Get();
  // A banner that exists but is inactive counts as none, so the group goes back down to 0.
  const float inset = banner && banner->activeInHierarchy() ? kBannerInset : 0.0f;
  GameObject* group = HomeGroup.Get();
  auto* rt = group ? dynamic_cast<engine::RectTransform*>(group->transform()) : nullptr;
  // Written only when the value differs, so a steady banner does not set the offset again every
  // frame.
  if (rt && rt->offsetMin().y != inset) rt->SetOffsetMin(engine::Vector2(rt->offsetMin().x, inset));
}

void UIController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("list_HomePanel", list_HomePanel);
  r.Field("text_Money", text_Money);
  r.Field("image_Money", image_Money);
  r.Field("item_AddMoneyTween", item_AddMoneyTween);
  r.Field("tr_AddMoneyPanel", tr_AddMoneyPanel);
  r.Field("M_GameFailedCanvasGroup", M_GameFailedCanvasGroup);
  r.Field("M_GameFailedImage", M_GameFailedImage);
  r.Field("M_FailImage", M_FailImage);
  r.Field("_rewards", _rewards);
  r.Field("btn_Double1", btn_Double1);
  r.Field("_imageDraw", _imageDraw);
  r.Field("_imageBG", _imageBG);
  r.Field("_WeapenDisplay", _WeapenDisplay);
  r.Field("rawImage_Trophy", rawImage_Trophy);
  r.Field("Guang", Guang);
  r.Field("blackBg", blackBg);
  r.Field("TotalZEuler", TotalZEuler);
  r.Field("whichReward", whichReward);
  r.Field("_isRotating", _isRotating);
  r.Field("_isRead", _isRead);
  r.Field("text_Rank", text_Rank);
  r.Field("btn_Rank", btn_Rank);
  r.Field("text_PlayerName", text_PlayerName);
  r.Field("image_Country", image_Country);
  r.Field("btn_PlayerInfo", btn_PlayerInfo);
  r.Field("list_County", list_County);
  r.Field("LastClick", LastClick);
  r.Field("LastOpen", LastOpen);
  r.Field("text_Next", text_Next);
  r.Field("text_Level", text_Level);
  r.Field("HomeGroup", HomeGroup);
}

// ---- header ----

void UIController::ShowHeader() {
  SaveData& save = SaveData::Instance();
  if (engine::Text* t = text_Money.Get()) t->SetText(engine::FormatNumber(save.Money()));
  if (engine::Text* t = text_PlayerName.Get()) t->SetText(save.PlayerName());
  if (engine::Text* t = text_Rank.Get()) t->SetText("NO." + engine::FormatNumber(save.NowRank()));
  ShowCountry(save.Country());
}

void UIController::ShowCountry(int country) {
  engine::Image* flag = image_Country.Get();
  // An empty list has to stop here, because the fallback to entry 0 below would read past its end.
  if (!flag || list_County.empty()) return;
  // The profile only clamps below 0; an index past the list shows the first flag.
  const size_t i = country >= 0 && static_cast<size_t>(country) < list_County.size() ? static_cast<size_t>(country) : 0;
  flag->SetSprite(list_County[i].Get());
}

void UIController::PulseMoneyText() {
  engine::Text* t = text_Money.Get();
  if (!t) return;
  // Money can change again within the 0.2 s pulse. The old sequence is found by the target set
  // below and killed; the new one starts from whatever scale was reached and still ends at 1.
  engine::Tweens::Kill(t->transform());
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::ScaleTo(t->transform(), 1.2f, 0.1f));
  s.Append(engine::ScaleTo(t->transform(), 1.0f, 0.1f));
  s.SetTarget(t->transform());
}

// Refreshes the one header part that belongs to the property. The names must match the strings the
// profile sends; any other name is ignored.
void UIController::OnProfileChanged(const std::string& property) {
  SaveData& save = SaveData::Instance();
  if (property == "Money") {
    PulseMoneyText();
    if (engine::Text* t = text_Money.Get()) t->SetText(engine::FormatNumber(save.Money()));
  } else if (property == "PlayerName") {
    if (engine::Text* t = text_PlayerName.Get()) t->SetText(save.PlayerName());
  } else if (property == "Country") {
    ShowCountry(save.Country());
  } else if (property == "NowRank") {
    if (engine::Text* t = text_Rank.Get()) t->SetText("NO." + engine::FormatNumber(save.NowRank()));
  }
}

// ---- pages ----

void UIController::Enter() {
  int total = 0;
  for (const auto& [level, stars] : SaveData2::Instance().List_LevelStarCount()) total += stars;
  // Opens the ranking once at least 12 stars have been gained since the stored total: from 20, a
  // total of 32 opens it and 31 does not. The stored total is not updated here.
  if (total - SaveData::Instance().lastTotalStar > 11) UIManager::Instance()->PushPanel(UIPanelType::RankPanel);
}

// Translates a panel type into its position in list_HomePanel. A type without a home page, a short
// list or an empty entry gives null, so callers must check the result.
UIBase* UIController::GetPanel(UIPanelType type) const {
  size_t page = 0;
  switch (type) {
    case UIPanelType::ShopPanel: page = 0; break;
    case UIPanelType::TrophyPanel: page = 1; break;
    case UIPanelType::StagePanel: page = 2; break;
    case UIPanelType::HookPanel: page = 4; break;
    case UIPanelType::SettingPanel: page = 5; break;
    default: return nullptr;
  }
  GameObject* go = page < list_HomePanel.size() ? list_HomePanel[page].Get() : nullptr;
  // The list holds the page objects, while the UIBase is looked up on each page's parent.
  engine::Transform* parent = go ? go->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<UIBase>() : nullptr;
}

void UIController::anim_MenuBtnClick(GameObject* button) {
  Click();
  LastClick = button;
}

void UIController::MenuBtnOpen(GameObject* page) {
  if (!page) return;
  page->SetActive(true);
  GameObject* last = LastOpen.Get();
  // Opening the page that is already open must not hide it again, which is what this comparison
  // prevents.
  if (last && last != page) {
    last->SetActive(false);
    engine::Transform* parent = last->transform()->parent();
    // The hook page's views close with it.
    if (UIBase* panel = parent ? parent->gameObject()->GetComponent<UIBase>() : nullptr) {
      // `panel` is not null here, so a missing hook page, for which GetPanel returns null, cannot
      // match by accident.
      if (panel == GetPanel(UIPanelType::HookPanel)) {
        if (auto* closer = dynamic_cast<IClosableViews*>(panel)) closer->CloseAll();
      }
    }
  }
  LastOpen = page;
}

void UIController::ShowHomeGroup() {
  if (GameObject* group = HomeGroup.Get()) group->SetActive(true);
  // The label does not follow nowLevel by itself, so it is rewritten whenever the group comes
  // back.
  ShowLevel();
}

void UIController::HideHomeGroup() {
  if (GameObject* group = HomeGroup.Get()) group->SetActive(false);
}

void UIController::ShowLevel() {
  if (engine::Text* t = text_Level.Get()) t->SetText(engine::FormatNumber(GameManager::Instance()->nowLevel));
}

void UIController::PlayFromHome() {
  // Checked before anything is changed, so a scene without a wave manager leaves the home screen
  // as it was.
  if (!WaveManager::instance()) {
    engine::Log::Error("Play: the current scene has no wave manager");
    return;
  }
  Click();
  // The home screen is put away and the battle panel pushed before the launcher starts.
  EnterBattle();
  BattleLauncher::Play();
}

void UIController::EnterBattle() {
  HideDownPanel(0.5f);
  HideHomeGroup();
  // Set ahead of the push, so the value already holds when the battle panel is entered.
  BattlePanel::isend = true;
  UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
}

void UIController::ShowNextText(const std::string& text) {
  if (engine::Text* t = text_Next.Get()) t->SetText(text);
}

// ---- toasts and money ----

void UIController::ShowTips(std::string text) {
  // PushTips takes no text, so it travels through this static. It must be set first, because the
  // panel's OnEnter reads it.
  TipsPanel::tipsStr = std::move(text);
  UIManager::Instance()->PushTips(UIPanelType::TipsPanel, false);
}

// `money` is the amount credited and `count` only the number of coins in the effect: AddMoney(1,
// 2) shows two coins and adds 1. The effect is optional; without a template or a pooled object the
// money is still credited.
void UIController::AddMoney(int money, int count) {
  GameObject* tmpl = item_AddMoneyTween.Get();
  if (tmpl) {
    if (GameObject* fx = GameObjectPool::Instance()->CreateObject(tmpl, tr_AddMoneyPanel.Get())) {
      AudioManager::Instance()->PlaySound(AudioType::获得钱, 1);
      // Shown again once its coin count is set: the flight starts when it is shown.
      fx->SetActive(false);
      if (auto* effect = fx->GetComponent<AddMoneyTween>()) effect->itemCount = count;
      // A pooled object may still carry the transform of its last use, so position, rotation and
      // scale are all reset.
      fx->transform()->SetLocalPosition(Vector3::zero());
      fx->transform()->SetLocalRotation(engine::Quaternion::identity());
      fx->transform()->SetLocalScale(Vector3::one());
      fx->SetActive(true);
      engine::EventSystem* events = engine::EventSystem::current();
      if (GameObject* selected = events ? events->currentSelectedGameObject() : nullptr) {
        // The flight starts at the selected UI object, such as the button just pressed; with
        // nothing selected it stays at the parent's origin.
        fx->transform()->SetPosition(selected->transform()->position());
      }
    }
  }
  SaveData& save = SaveData::Instance();
  save.SetMoney(save.Money() + money);
}

// ---- prize wheel ----

void UIController::Reward() {
  if (GameObject* popup = _rewards.Get()) {
    popup->SetActive(true);
    // Last among its siblings, the popup is drawn over them.
    popup->transform()->SetAsLastSibling();
  }
}

void UIController::RotateControl() {
  // A request during a spin is dropped, since a second Turning would share and change the same
  // fields.
  if (_isRotating) return;
  _isRotating = true;
  // The steps add up to the final angle only when the wheel starts from zero.
  if (engine::Image* wheel = _imageDraw.Get()) wheel->transform()->SetLocalRotation(engine::Quaternion::identity());
  whichReward = engine::Random::Range(0, 7);
  const float end = EndAngle(whichReward, engine::Random::Range(0.0f, 1.0f));
  // Turning's steps shrink evenly from T to T / N, with N = kSpinFrames, and add up to T * (N + 1)
  // / 2. Solving for T gives twice the total over N + 1, the form used here. The 3600 adds ten
  // full turns: an end of 25.71 gives a first step of about 36.26 degrees.
  TotalZEuler = (end + 3600.0f) * 2.0f / 200.0f;
  StartCoroutine(Turning());
  engine::Log::Info("随机+++++++++++++++{} /{} /{}", whichReward + 1, engine::FormatNumber(end),
                    engine::FormatNumber(TotalZEuler));
}

engine::Routine UIController::Turning() {
  // Taken once before the loop, because TotalZEuler shrinks inside it; computed anew each frame,
  // the decrease would no longer be even.
  const float step = TotalZEuler / static_cast<float>(kSpinFrames);
  for (;;) {
    if (engine::Image* wheel = _imageDraw.Get()) wheel->transform()->Rotate(0, 0, TotalZEuler);
    _isRead = false;
    TotalZEuler -= step;
    // Repeated float subtraction may miss zero exactly, so the test is for zero or less.
    if (TotalZEuler <= 0) break;
    co_await engine::NextFrame();
  }
  _isRotating = false;
  engine::Log::Info("是否旋转++++++++++{}", _isRead ? "True" : "False");
  // The last pass of the loop has just cleared _isRead, so each finished spin starts one payout.
  if (!_isRead) {
    StartCoroutine(PrizeRoutine());
    _isRead = true;
  }
}

engine::Routine UIController::PrizeRoutine() {
  co_await engine::WaitForSeconds(0.5f);
  // whichReward is also a reflected field, so it is clamped to the range 0 to 6 before it indexes
  // the prize table.
  const int k = std::clamp(whichReward, 0, 6);
  engine::Log::Info("奖励+++++{}", k + 1);
  AddMoney(kPrizes[k].money, kPrizes[k].coins);
  if (GameObject* popup = _rewards.Get()) popup->SetActive(false);
}

// ---- lower stage panel, overlay, rating, trophy ----

engine::RectTransform* UIController::LowerStagePanel() const {
  GameObject* page = list_HomePanel.size() > 2 ? list_HomePanel[2].Get() : nullptr;
  if (!page) return nullptr;
  // The stage page's lower part, wherever its layout puts it.
  std::vector<engine::Transform*> open{page->transform()};
  // Depth-first search with an explicit stack. The last child is taken first, so among several
  // objects of this name the one in the later branch is found; if it has no RectTransform the
  // result is null.
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject()->name() == "image_BlackBg") return dynamic_cast<engine::RectTransform*>(t);
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
  return nullptr;
}

void UIController::HideDownPanel(float time) {
  // Slides the lower part down to y -300 over `time` seconds; ShowDownPanel brings it back to 0.
  if (engine::RectTransform* rt = LowerStagePanel()) engine::AnchorPos3DTo(rt, Vector3(0, -300, 0), time);
}

void UIController::ShowDownPanel(float time) {
  if (engine::RectTransform* rt = LowerStagePanel()) engine::AnchorPos3DTo(rt, Vector3(0, 0, 0), time);
  // Takes back what GameFailedExit sets: the overlay turns invisible at once, and its image stops
  // catching clicks meant for what lies beneath.
  if (engine::CanvasGroup* g = M_GameFailedCanvasGroup.Get()) g->alpha = 0;
  if (engine::Image* img = M_FailImage.Get()) img->SetEnabled(false);
  if (engine::Image* img = M_GameFailedImage.Get()) img->raycastTarget = false;
}

void UIController::GameFailedExit() {
  if (engine::CanvasGroup* g = M_GameFailedCanvasGroup.Get()) g->alpha = 1;
  if (engine::Image* img = M_GameFailedImage.Get()) img->raycastTarget = true;
  if (engine::Image* img = M_FailImage.Get()) img->SetEnabled(true);
}

void UIController::ShowRate() { StartCoroutine(RateRoutine()); }

engine::Routine UIController::RateRoutine() {
  // The request may come during a battle; the panel is pushed once the game is back in the menu.
  co_await engine::WaitUntil([] { return GameManager::Instance()->gameState == GameState::Menu; });
  UIManager::Instance()->PushPanel(UIPanelType::RatePanel);
}

void UIController::ShowTrophy(int index) { StartCoroutine(TrophyRoutine(index)); }

engine::Routine UIController::TrophyRoutine(int index) {
  // Both conditions are awaited in turn: first the trophy has to be earned, then the menu has to
  // be reached.
  co_await engine::WaitUntil([] { return GameManager::Instance()->GetTrophy(); });
  co_await engine::WaitUntil([] { return GameManager::Instance()->gameState == GameState::Menu; });
  // Cleared once used, so that a later ShowTrophy waits for its own trophy.
  GameManager::Instance()->SetGetTrophy(false);
  if (engine::ParticleSystem* fx = Guang.Get()) fx->Play();
  engine::RawImage* image = rawImage_Trophy.Get();
  if (!image) co_return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(image->transform())) rt->SetAnchoredPosition(engine::Vector2(0, 0));
  image->transform()->SetLocalScale(Vector3::zero());
  if (ITrophyDisplays* displays = ITrophyDisplays::Current()) {
    // `index` counts from 1 and the displays from 0, so ShowTrophy(3) asks for model 2. When there
    // is no image for it, the previous texture stays.
    if (engine::Object* texture = displays->DisplayTexture(index - 1)) image->SetTexture(texture);
  }
  engine::Sequence s = engine::Tweens::Sequence();
  // Grows to 1.5 in 0.7 s, holds for 0.2 s and shrinks to nothing in 0.5 s, about 1.4 s in all.
  s.Append(engine::ScaleTo(image->transform(), 1.5f, 0.7f));
  s.Append(engine::ScaleTo(image->transform(), 0.0f, 0.5f).SetDelay(0.2f));
  s.SetTarget(image->transform());
}

// ---- scene reload behind the black fade ----

void UIController::MyLoadScene(int level, std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut) {
  // The stage list loads the level's scene itself; without it the current scene reloads.
  if (auto* stage = dynamic_cast<StagePanel*>(GetPanel(UIPanelType::StagePanel))) {
    // Both callbacks are moved away here, so the return is needed: the code below would start with
    // emptied functions.
    stage->MyLoadScene(level, std::move(onHasFadeIn), std::move(onStartFadeOut));
    return;
  }
  StartCoroutine(LoadSceneRoutine(std::move(onHasFadeIn), std::move(onStartFadeOut)));
}

engine::Routine UIController::LoadSceneRoutine(std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut) {
  constexpr float kFade = 0.3f;
  // Counted by the fade's completion and the scene-loaded callback; the waits capture only
  // `this`, since captures with destructors in awaited temporaries are not safe with g++ 12.
  const int fadesBefore = loadSteps_;
  if (engine::Image* black = blackBg.Get()) {
    black->color.a = 0;
    engine::FadeTo(black, 1.0f, kFade).OnComplete([self = Handle<UIController>(this)] {
      if (UIController* c = self.Get()) ++c->loadSteps_;
    });
    // Waits for a change from the saved count, not for a fixed value, because the counter runs on:
    // a first load may take it from 0 to 2, and the next then starts at 2.
    co_await engine::WaitUntil([this, fadesBefore] { return loadSteps_ != fadesBefore; });
  }
  // Runs while the screen is fully black, before the scene is replaced; without a black image it
  // runs at once.
  if (onHasFadeIn) onHasFadeIn();
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
    const int loadsBefore = loadSteps_;
    // The callback needs its own key to unregister itself, but the key is known only after
    // registration returns. The shared int is captured first and filled in afterwards.
    auto key = std::make_shared<int>(0);
    *key = engine::SceneManager::AddSceneLoaded([key, self = Handle<UIController>(this)](engine::Scene&, engine::LoadSceneMode) {
      engine::SceneManager::RemoveSceneLoaded(*key);
      if (UIController* c = self.Get()) ++c->loadSteps_;
    });
    // The callback is registered before this call, so even a load that finishes immediately is
    // counted.
    engine::SceneManager::LoadScene(scene->name());
    co_await engine::WaitUntil([this, loadsBefore] { return loadSteps_ != loadsBefore; });
  }
  if (onStartFadeOut) onStartFadeOut();
  // The image is looked up again instead of reusing the earlier pointer, since it may have gone
  // during the load.
  if (engine::Image* black = blackBg.Get()) engine::FadeTo(black, 0.0f, kFade);
}
