#include "screens/StagePanel.h"

#include <algorithm>
#include <cmath>

#include "analytics/LogServerManager.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "battle/WaveManager.h"
#include "data/MyData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "engine/ui/UiTweens.h"
#include "profile/SaveData.h"
#include "screens/LevelItem.h"
#include "screens/ScreenSupport.h"
#include "screens/SuccessPanel.h"
#include "services/AudioManager.h"
#include "ui/BattlePanel.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "weapons/BulletScript.h"

using engine::GameObject;

namespace {
// Where the list rests an item: its left edge this far into the viewport puts it in the middle.
float CentreOffset(const engine::LoopListView& list) {
  return (list.viewportLength() - list.resolvedItemSize()) * 0.5f;
}
}  // namespace

void StagePanel::Awake() {
  instance_ = this;
  if (engine::LoopListView* list = listView2.Get()) {
    list->InitListView(kItemCount,
                       [this](engine::LoopListView& lv, int index) { return OnGetItemByIndex(lv, index); });
  }
  Init();
}

void StagePanel::Init() {
  GameManager* gm = GameManager::Instance();
  // A battle scene the program has already opened (a level asked for on its command line) stays,
  // with the level it was opened as.
  if (gm && gm->nowLevel > 0 && WaveManager::instance()) {
    scendDataHid = RowOf(gm->nowLevel);
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) mScene = scene->name();
    return;
  }
  const int level = SaveData::Instance().CompleteLevel + 1;
  if (gm) gm->nowLevel = level;
  const std::string scene = SceneFor(level);
  scendDataHid = RowOf(level);
  if (scene.empty()) return;
  mScene = scene;
  if (programOpensStartScene) return;
  if (beforeLoadNow) beforeLoadNow(scene);
  // Replaces whatever scene is loaded, now; the menu lives on the persistent root and survives it.
  (void)engine::Engine::Current().LoadSceneNow(scene);
  engine::Resources::ClearLoadedAssets();
  engine::StartupTimeline::Global().MarkDone("stage scene " + scene);
}

void StagePanel::Start() {
  if (engine::Button* b = btn_Play.Get()) b->onClick.AddListener([this] { btn_PlayClick(); });
  if (engine::Button* b = btn_Weapon.Get()) {
    b->onClick.AddListener([] { UIManager::Instance()->PushPanel(UIPanelType::WeaponPanel); });
  }
  if (engine::Button* b = btn_Shop.Get()) {
    b->onClick.AddListener([] { UIManager::Instance()->PushPanel(UIPanelType::ShopPanel); });
  }
  if (engine::LoopListView* list = listView2.Get()) {
    const GameManager* gm = GameManager::Instance();
    const int last = SaveData::Instance().CompleteLevel + 1;
    int level = gm ? gm->nowLevel : last;
    // A level opened from the command line beyond the player's progress is played, but the list
    // rests where the player may go.
    if (!unLockLevel && level > last) level = last;
    list->MovePanelToItemIndex(level, CentreOffset(*list));
    list->FinishSnapImmediately();
    list->onBeginDrag.AddListener([this] { BeginDrag(); });
    list->onSnapItemFinished.AddListener(
        [this](engine::LoopListView* lv, engine::LoopListViewItem* item) { MyLoadScene(lv, item); });
  }
}

void StagePanel::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

void StagePanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("modelContent", modelContent);
  r.Field("listView2", listView2);
  r.Field("btn_Play", btn_Play);
  r.Field("btn_Weapon", btn_Weapon);
  r.Field("btn_Shop", btn_Shop);
  r.Field("image_BlackScreen", image_BlackScreen);
  r.Field("image_BlackBg", image_BlackBg);
  r.Field("unLockLevel", unLockLevel);
  r.Field("isMoving", isMoving);
  r.Field("ShowNextText", ShowNextText);
  r.Field("cantouchplay", cantouchplay);
  r.Field("isbgm", isbgm);
  r.Field("mScene", mScene);
  r.Field("List_obAll", List_obAll);
}

std::string StagePanel::SetLevelType(int level) {
  engine::Log::Info("关卡：{}", level);
  if (engine::Random::Range(0, 100) <= 49) {
    GameManager::SetLeveltype(LevelType::ground);
    return engine::Random::Range(0, 100) < 50 ? "100" : "101";
  }
  GameManager::SetLeveltype(level % 5 == 0 ? LevelType::target : LevelType::plain);
  // Integer division first: the scene changes every five levels, going 1, 6, 5, 4, 3, 2.
  return std::to_string(1 + ((5 * (level / 5)) % 6));
}

std::string StagePanel::SceneFor(int level) {
  const std::string scene = kScenePrefix + SetLevelType(level);
  if (engine::SceneManager::HasScene(scene)) return scene;
  // The menu stays usable; Play will not start a battle in a scene that is not there.
  engine::Log::Error("Stage: the battle scene {} of level {} is not in this build", scene, level);
  screens::ShowTips("This level's scene is not available: " + scene);
  return {};
}

MySceneData StagePanel::RowOf(int level) {
  auto row = MyData::GetSceneDataByID(level);
  return row ? **row : MySceneData{};
}

engine::LoopListViewItem* StagePanel::OnGetItemByIndex(engine::LoopListView& listView, int index) {
  if (index < 0) return nullptr;
  auto row = MyData::GetSceneDataByID(index);
  engine::LoopListViewItem* item = listView.NewListViewItem(kItemTemplate);
  if (!item) return nullptr;
  auto* levelItem = item->GetComponent<LevelItem>();
  if (!levelItem) return item;
  if (!item->isInitHandlerCalled) {
    item->isInitHandlerCalled = true;
    levelItem->Init();
  }
  levelItem->SetItemData(row ? *row : nullptr);
  return item;
}

void StagePanel::RefreshLevelList(int levelid) {
  if (engine::LoopListView* list = listView2.Get()) list->RefreshItemByItemIndex(levelid);
}

void StagePanel::MoveToLevel(int level) {
  if (engine::LoopListView* list = listView2.Get()) list->SetSnapTargetItemIndex(level);
}

float StagePanel::ItemScaleFor(float distance) {
  return std::clamp(1.0f - std::fabs(distance) / kFadeDistance, 0.2f, 1.0f);
}

void StagePanel::Update() {
  engine::LoopListView* list = listView2.Get();
  if (list && !unLockLevel) {
    const int last = SaveData::Instance().CompleteLevel + 1;
    if (list->CurSnapNearestItemIndex() > last && !list->isDragging() && list->snapTargetIndex() != last) {
      list->SetSnapTargetItemIndex(last);
    }
  }
  UpdateMusic();
}

void StagePanel::UpdateMusic() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  engine::Transform* first = transform()->GetChild(0);
  if (first && first->gameObject()->activeSelf()) {
    if (!isbgm) {
      isbgm = true;
      targetMusic_ = false;
      audio->ChangeBgm(AudioType::主界面BGM);
    }
    audio->ChangeBgmVolume(1);
    return;
  }
  isbgm = false;
  // Another home page is showing: its music is the menu's.
  if (const GameManager* gm = GameManager::Instance(); gm && gm->gameState == GameState::Menu) return;
  if (GameManager::Leveltype() == LevelType::target) {
    if (!targetMusic_) {
      targetMusic_ = true;
      audio->ChangeBgm(AudioType::奖励关音乐);
      audio->ChangeBgmVolume(1);
    }
    return;
  }
  targetMusic_ = false;
  audio->ChangeBgmVolume(0);
}

void StagePanel::LateUpdate() {
  engine::LoopListView* list = listView2.Get();
  if (!list) return;
  list->UpdateShownItems();
  // Distances from the item's position along the list, so they hold however the list moved.
  const double stride = static_cast<double>(list->resolvedItemSize()) + list->itemPadding;
  const double centre =
      list->scrollPosition() + list->viewportLength() * 0.5 - list->resolvedItemSize() * 0.5;
  for (int i = 0; i < list->ShownItemCount(); ++i) {
    engine::LoopListViewItem* item = list->GetShownItemByIndex(i);
    if (!item) continue;
    const float s = ItemScaleFor(static_cast<float>(item->itemIndex() * stride - centre));
    auto* levelItem = item->GetComponent<LevelItem>();
    GameObject* content = levelItem ? levelItem->mContentRootObj.Get() : nullptr;
    if (!content) continue;
    if (auto* group = content->GetComponent<engine::CanvasGroup>()) group->alpha = s;
    content->transform()->SetLocalScale(engine::Vector3(s, s, 1));
  }
}

void StagePanel::MyLoadScene(engine::LoopListView* /*list*/, engine::LoopListViewItem* item) {
  isMoving = false;
  if (!item) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || item->itemIndex() == gm->nowLevel) return;
  gm->nowLevel = item->itemIndex();
  if (gm->gameState == GameState::Menu) {
    RunLoad(BlackLoadScene(gm->nowLevel, nullptr, nullptr));
  } else {
    RunLoad(NotBlackLoadScene(gm->nowLevel));
  }
}

void StagePanel::RunLoad(engine::Routine load) {
  // The hub hides this page during a battle, and a hidden object's routines do not run; the hub
  // itself stays active, so a load asked for then (going back after a lost battle) runs there.
  engine::MonoBehaviour* runner = dynamic_cast<UIController*>(IMenuShell::Current());
  if (!runner || !runner->gameObject()->activeInHierarchy()) runner = this;
  runner->StartCoroutine(std::move(load));
}

void StagePanel::MyLoadScene(int LevelIndex, std::function<void()> onHasFadeIn,
                             std::function<void()> onStartFadeOut) {
  RunLoad(BlackLoadScene(LevelIndex, std::move(onHasFadeIn), std::move(onStartFadeOut)));
}

void StagePanel::CloseFlyingBullets() {
  GameObjectPool* pool = GameObjectPool::Instance();
  if (!pool) return;
  const auto it = pool->gameObjectPool.find("Bullet_Prefab");
  if (it == pool->gameObjectPool.end()) return;
  // Close may hand the bullet back to the pool: work on a copy of the list.
  const auto bullets = it->second;
  for (const auto& h : bullets) {
    GameObject* go = h.Get();
    if (!go) continue;
    if (auto* bullet = go->GetComponent<BulletScript>()) bullet->Close();
  }
}

engine::Routine StagePanel::BlackLoadScene(int Index, std::function<void()> onHasFadeIn,
                                           std::function<void()> onStartFadeOut) {
  ++loading_;
  cantouchplay = false;
  CloseFlyingBullets();
  auto* hub = dynamic_cast<UIController*>(IMenuShell::Current());
  if (hub) engine::FadeTo(hub->blackBg.Get(), 1, 0.5f);
  co_await engine::WaitForSeconds(0.5f);
  if (onHasFadeIn) onHasFadeIn();
  const MySceneData row = RowOf(Index);
  const std::string scene = SceneFor(Index);
  if (!scene.empty()) {
    mScene = scene;
    engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync(scene);
    if (op) op->allowSceneActivation = false;
    co_await engine::WaitForSeconds(0.2f);
    co_await engine::WaitForSeconds(0.1f);
    if (op) {
      co_await engine::WaitUntil([op] { return op->progress() >= 0.9f; });
      op->allowSceneActivation = true;
    }
    co_await engine::WaitForEndOfFrame();
  }
  if (onStartFadeOut) onStartFadeOut();
  // Back from a battle (given up, or its path ended): the stage page shows again with the menu.
  if (const GameManager* gm = GameManager::Instance(); gm && gm->gameState == GameState::Menu) {
    if (engine::Transform* first = transform()->GetChild(0)) first->gameObject()->SetActive(true);
  }
  if ((hub = dynamic_cast<UIController*>(IMenuShell::Current()))) engine::FadeTo(hub->blackBg.Get(), 0, 0.5f);
  co_await engine::WaitForSeconds(0.5f);
  cantouchplay = true;
  scendDataHid = row;
  --loading_;
}

engine::Routine StagePanel::NotBlackLoadScene(int Index) {
  ++loading_;
  const MySceneData row = RowOf(Index);
  const std::string scene = SceneFor(Index);
  if (!scene.empty()) {
    mScene = scene;
    engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync(scene);
    if (op) {
      op->allowSceneActivation = false;
      co_await engine::WaitUntil([op] { return op->progress() >= 0.9f; });
      op->allowSceneActivation = true;
      // Play waits until the new scene (and its wave manager) is the one loaded.
      co_await engine::WaitUntil([op] { return op->isDone(); });
    }
  }
  scendDataHid = row;
  --loading_;
  // A load that could not run still lifts the results' cover, so the player can collect.
  if (SuccessPanel* results = SuccessPanel::Instance.Get()) results->OnLoadEnd();
}

void StagePanel::btn_PlayClick() {
  if (!cantouchplay) return;
  screens::PlayClick();
  if (isMoving) return;
  // A load still running would start the old scene's wave manager and leave a battle with nothing in it.
  if (IsLoading()) return;
  WaveManager* wave = WaveManager::instance();
  if (!wave) {
    engine::Log::Error("Stage: Play without a battle scene loaded (level {})",
                       GameManager::Instance()->nowLevel);
    screens::ShowTips("No battle scene is loaded");
    return;
  }
  GameManager* gm = GameManager::Instance();
  gm->PlayTimes += 1;
  auto* hub = dynamic_cast<UIController*>(IMenuShell::Current());
  if (hub) hub->HideDownPanel(0.5f);
  if (engine::Transform* first = transform()->GetChild(0)) first->gameObject()->SetActive(false);
  // The hub's header and bottom bar go with the page.
  if (hub) hub->HideHomeGroup();
  UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
  gm->gameState = GameState::Battle;
  if (LogServerManager* log = LogServerManager::Instance()) log->LogStartBattle();
  wave->OnStart();
  BattlePanel::isend = true;
}
