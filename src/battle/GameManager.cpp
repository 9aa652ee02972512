/*
 * Runs a battle from one object that outlives the scenes: it puts the player's weapon under the
 * scene camera, hands over control, reacts to the animals' messages and leads back to the menu.
 * MakeWeapon is the step shared by InitPlayerController and ChangeWeapon; the first gives control
 * a second later through Latter, the second at once. Scene objects are held as handles and checked
 * on use, because they can vanish between two calls. Delayed actions capture a handle to the
 * manager in the same way. Changes of score and bullet count reach listeners through
 * NotifyChanged.
 */
#include "battle/GameManager.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "animals/IEnemyInfo.h"
#include "animals/IShowEnemyInfo.h"
#include "animals/MyBloodUI.h"
#include "battle/FieldHandOver.h"
#include "battle/FramesNumber.h"
#include "battle/IBattleDisplay.h"
#include "battle/ILookControl.h"
#include "battle/IMenuShell.h"
#include "battle/IPlayerWeapon.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/Shader.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "sdk/SDK.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Log;

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Menu: return "Menu";
    case GameState::Battle: return "Battle";
    case GameState::Success: return "Success";
    case GameState::Fail: return "Fail";
    case GameState::None: return "None";
    case GameState::Die: return "Die";
  }
  // A value without a case gives an empty string, not a null pointer, so the result can still be
  // used as text.
  return "";
}

const char* LevelTypeName(LevelType type) {
  switch (type) {
    case LevelType::plain: return "plain";
    case LevelType::special: return "special";
    case LevelType::target: return "target";
    case LevelType::ground: return "ground";
  }
  return "";
}

// The ad numbers 1 to 9 equal the enum's values, but 10 stands for RotateControl, whose value is
// 15. A plain cast would turn 10 into ShowTips, so the mapping is spelled out.
std::optional<EventTypeEnum> GameManager::RewardEventFor(int ADindex) {
  switch (ADindex) {
    case 1: return EventTypeEnum::AdDoubleLevelReward;
    case 2: return EventTypeEnum::AdRespawn;
    case 3: return EventTypeEnum::AdRefreshTrophy;
    case 4: return EventTypeEnum::AdFreeWeapon;
    case 5: return EventTypeEnum::AdOnlineRevenue;
    case 6: return EventTypeEnum::AdFreeMoney;
    case 7: return EventTypeEnum::AdTryWeapon;
    case 8: return EventTypeEnum::AdRookieWeapon;
    case 9: return EventTypeEnum::AdLuckyWheel;
    case 10: return EventTypeEnum::RotateControl;
    default: return std::nullopt;
  }
}

void GameManager::SetLeveltype(LevelType type) {
  switch (type) {
    case LevelType::plain:
    case LevelType::special:
    // A ground level is shot with real bullets too; leaving the cost as the previous level set
    // it would let a ground level after a target level shoot for free.
    case LevelType::ground: bulletuse = 1; break;
    case LevelType::target: bulletuse = 0; break;
  }
  leveltype = type;
}

void GameManager::Awake() {
  engine::Shader::DisableKeyword("INSTANCING_ON");
  if (engine::Status s = MyData::InitMyData(); !s) Log::Error("{}", s.error());
  // A monitor that is already assigned is kept; the search runs only for an empty handle.
  if (!framesnumber) framesnumber = engine::FindObjectOfType<FramesNumber>(true);
  if (FramesNumber* monitor = framesnumber.Get()) {
    // The callbacks hold a handle instead of `this`, so a monitor that outlives the manager calls
    // into nothing.
    engine::Handle<GameManager> self(this);
    monitor->DownQuality = [self] {
      if (GameManager* gm = self.Get()) gm->DownQuality();
    };
    monitor->ShowFrames = [self] {
      if (GameManager* gm = self.Get()) gm->ShowFrames();
    };
  }
  // This object outlives the battle scenes, so the scene's objects are bound again at each load.
  engine::Handle<GameManager> self(this);
  sceneLoadedKey_ = engine::SceneManager::AddSceneLoaded([self](engine::Scene&, engine::LoadSceneMode) {
    if (GameManager* gm = self.Get()) gm->BindScene();
  });
  // Binds the current scene at once instead of waiting for the next load event.
  BindScene();
}

void GameManager::OnDestroy() {
  // Zero means that no listener is registered; resetting the key keeps a second call from removing
  // it twice.
  if (sceneLoadedKey_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedKey_);
  sceneLoadedKey_ = 0;
  MonoSingleton<GameManager>::OnDestroy();
}

void GameManager::BindScene() {
  GameObject* cam = GameObject::Find("SceneCamera");
  // Without a SceneCamera the handle becomes null, which its users check: the weapon is then
  // created without a parent.
  sceneCamera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
}

// Both templates are loaded before either is instantiated, so a missing one leaves no half of the
// display behind. An existing instance ends the call at once, which makes repeated calls harmless.
void GameManager::EnsureCombatText() {
  if (engine::CombatText::Instance()) return;
  Log::Info("");
  GameObject* systemTemplate = engine::Resources::LoadPrefab("Combat Text System");
  GameObject* canvasTemplate = engine::Resources::LoadPrefab("Combat Text Canvas");
  if (!systemTemplate || !canvasTemplate) {
    Log::Error("The combat text resources \"Combat Text System\" and \"Combat Text Canvas\" are missing");
    return;
  }
  GameObject* system = engine::Object::Instantiate(systemTemplate, engine::Vector3::zero(),
                                                   engine::Quaternion::identity(), transform());
  system->SetName("Combat Text System");
  GameObject* canvas = engine::Object::Instantiate(canvasTemplate, engine::Vector3::zero(),
                                                   engine::Quaternion::identity(), transform());
  canvas->SetName("Combat Text Canvas");
  if (engine::CombatText* display = engine::CombatText::Instance()) {
    // The canvas is assigned before Initialize, so the display already has it while setting itself
    // up.
    display->CombatTextCanvas = canvas;
    display->Initialize();
  }
}

void GameManager::Start() {
  EnsureCombatText();
  // Overwrites whatever value the field was loaded with; Update adds to it from here.
  OnlineRevenue = 200;
  AudioManager::Instance()->ChangeBgm(AudioType::主界面BGM);
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) {
    sdk->ShowBanner();
  } else {
    Log::Info("Ads: no ad framework in this run; the banner is not shown");
  }
}

void GameManager::Update() {
  time += engine::Time::deltaTime();
  if (time > kRevenueInterval) {
    // The timer restarts at zero instead of subtracting the interval, so the excess is dropped and
    // even a very long frame pays a single step.
    time = 0;
    OnlineRevenue += kRevenueStep;
  }
}

// ---- weapon ----

namespace {

// The weapon row of `weaponIndex`, or the first weapon (with a log line) when the id has no row.
const MyWeaponData* WeaponRowOrFirst(int weaponIndex) {
  if (const MyWeaponData* row = MyData::GetMyWeaponDataByID(weaponIndex)) return row;
  auto all = MyData::myweapondatas();
  if (all.empty()) {
    Log::Error("No weapon table: weapon {} cannot be made", weaponIndex);
    return nullptr;
  }
  Log::Error("Weapon {} has no row in the weapon table; using weapon {}", weaponIndex, all.front().id);
  return &all.front();
}

}  // namespace

// Clears the four weapon references first, so a failed call does not leave them on the previous
// weapon. It does not destroy that weapon's object; ChangeWeapon does so before calling. The
// result is true once the object exists, even if it has no weapon behaviour, in which case
// nowWeapon stays null.
bool GameManager::MakeWeapon(int weaponIndex, int idForWeapon) {
  gunObj = nullptr;
  gunClone = nullptr;
  nowWeapon = nullptr;
  cameraControl = nullptr;
  const MyWeaponData* row = WeaponRowOrFirst(weaponIndex);
  if (!row) return false;
  // If weapon 7 has no row and the first row is weapon 1, the weapon is given id 1, so that its id
  // and its row agree.
  if (row->id != weaponIndex) idForWeapon = row->id;
  const std::string path = std::string(kWeaponFolder) + row->prefab_name;
  GameObject* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    Log::Error("The weapon resource \"{}\" cannot be created", path);
    return false;
  }
  engine::Camera* cam = sceneCamera.Get();
  GameObject* gun = engine::Object::Instantiate(prefab, cam ? cam->transform() : nullptr, false);
  gunObj = gun;
  gunClone = gun;
  if (IPlayerWeapon* weapon = gun->GetComponentInChildren<IPlayerWeapon>(true)) {
    weapon->SetWeaponData(idForWeapon, row);
    // Stored as a component because the handle tracks engine objects, not interfaces; NowWeapon
    // casts it back.
    nowWeapon = dynamic_cast<engine::Component*>(weapon);
  } else {
    Log::Error("The weapon \"{}\" has no weapon behaviour", path);
  }
  if (ILookControl* look = gun->GetComponent<ILookControl>()) cameraControl = dynamic_cast<engine::Behaviour*>(look);
  StartCoroutine(WaitToDo(0.1f, [self = engine::Handle<GameManager>(this)] {
    GameManager* gm = self.Get();
    if (!gm) return;
    // Read when the action runs: a weapon change in the meantime gives the new weapon's count.
    if (IPlayerWeapon* w = gm->NowWeapon(); w && w->WeaponRow()) gm->SetBulletNumber(w->WeaponRow()->bulletCount);
  }));
  return true;
}

// Prepares the weapon now and leaves control to Latter one second later. If the weapon cannot be
// made, Latter is not scheduled and the score stays as it was.
bool GameManager::InitPlayerController(int weaponIndex) {
  AudioManager::Instance()->PlaySound(AudioType::Ready, 1);
  if (!MakeWeapon(weaponIndex, weaponIndex)) return false;
  Invoke([self = engine::Handle<GameManager>(this)] {
    if (GameManager* gm = self.Get()) gm->Latter();
  }, 1.0f);
  SetNowScore(0);
  return true;
}

namespace {

// Enables the look control, slides the gun camera to local z 0 within 0.3 s and activates the
// weapon object. A weapon without a look control, behaviour or gun camera skips that step, but
// `gun` itself must not be null.
void GiveControl(GameObject* gun, IPlayerWeapon* weapon) {
  if (auto* look = dynamic_cast<engine::Behaviour*>(gun->GetComponent<ILookControl>())) look->SetEnabled(true);
  if (weapon) {
    if (engine::Transform* gunCamera = weapon->GunCamera()) engine::LocalMoveZTo(gunCamera, 0, 0.3f);
  }
  gun->SetActive(true);
}

}  // namespace

void GameManager::Latter() {
  GameObject* gun = gunClone.Get();
  // The player may have left the battle within the first second: the weapon is gone.
  if (!gun) return;
  AudioManager::Instance()->PlaySound(AudioType::Go, 1);
  // Only the Camera component is switched off. Its object must stay active, since the weapon is
  // its child. FailBackToMain switches the component on again.
  if (engine::Camera* cam = sceneCamera.Get()) cam->SetEnabled(false);
  GiveControl(gun, NowWeapon());
}

// Swaps the weapon in mid-battle, without the sounds, the delay or the score reset of
// InitPlayerController. The old weapon is destroyed before the new one is made, so a false result
// leaves no weapon.
bool GameManager::ChangeWeapon(int weaponIndex) {
  if (GameObject* old = gunObj.Get()) engine::Object::Destroy(old);
  if (!MakeWeapon(weaponIndex, weaponIndex)) return false;
  GiveControl(gunObj.Get(), NowWeapon());
  return true;
}

// Both parameters are taken by value because the routine goes on after the caller has returned;
// references could dangle by the time the wait ends.
engine::Routine GameManager::WaitToDo(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  if (action) action();
}

// ---- messages ----

void GameManager::SendMyMessage(const std::string& message, engine::Object* obj, const std::any& secendobj) {
  // The handlers throw on a wrong sender or argument, and the catch below turns that into a log
  // line, so the error does not reach the sending animal. A message with no matching branch is
  // ignored without a log line.
  try {
    if (message == "changestate") {
      // The sender is the animal's controller or its object; every controller keeps its health
      // bar in its `bloodUI` field.
      if (auto* go = dynamic_cast<GameObject*>(obj)) obj = dynamic_cast<engine::Component*>(go->GetComponent<IEnemyInfo>());
      auto* animal = dynamic_cast<engine::Component*>(obj);
      if (!animal || !dynamic_cast<IEnemyInfo*>(obj)) {
        throw std::invalid_argument("changestate: the sender is not an animal");
      }
      auto* blood = dynamic_cast<MyBloodUI*>(FieldHandOver::HandleField(*animal, "bloodUI"));
      auto* info = dynamic_cast<IShowEnemyInfo*>(obj);
      // The animal currently targeted keeps its health bar open; the others close theirs.
      if (info && info == TargetEnemyInfo()) return;
      if (blood) blood->Close();
    } else if (message == "runtoattack") {
      attackinganimal += 1;
      CheckAttackingAnimalCount();
    } else if (message == "cancelruntoattack") {
      attackinganimal -= 1;
    } else if (message == "attack") {
      // The first attack decides the battle; further ones are dropped while the flag is set.
      if (hasattacking) return;
      auto* animal = dynamic_cast<engine::Transform*>(obj);
      if (!animal) throw std::invalid_argument("attack: the sender is not a transform");
      float seconds = 0;
      // std::any_cast matches the exact type, so float and double are tried separately, and an int
      // such as 2 ends in the exception.
      if (const float* f = std::any_cast<float>(&secendobj)) {
        seconds = *f;
      } else if (const double* d = std::any_cast<double>(&secendobj)) {
        seconds = static_cast<float>(*d);
      } else {
        throw std::invalid_argument("attack: the turn time is not a number");
      }
      DefeatTurn(animal, seconds);
    }
  } catch (const std::exception& e) {
    Log::Error("{}", e.what());
  }
}

// Plays the defeat: leaves the battle screens, then turns the weapon towards the attacking animal
// over `seconds`. The flag is set before the steps that can throw, so a missing weapon does not
// let a second attack start the sequence again.
void GameManager::DefeatTurn(engine::Transform* animal, float seconds) {
  hasattacking = true;
  AudioManager* audio = AudioManager::Instance();
  audio->PlaySound(AudioType::死亡, 1);
  if (IMenuShell* shell = IMenuShell::Current()) shell->GameFailedExit();
  UIManager::Instance()->PopPanel("BattlePanel(Clone)");
  audio->PlaySound(AudioType::GlassBroken, 1);
  GameObject* gun = gunClone.Get();
  if (!gun) throw std::runtime_error("attack: there is no weapon object");
  engine::Transform* t = gun->transform();
  const engine::Vector3 kept = t->localEulerAngles();
  // LookAt serves only to measure the yaw. From angles (10, 30, 0) with the animal at yaw 200, the
  // weapon is put back to (10, 30, 0) and the tween then takes it to (0, 200, 0), which levels
  // pitch and roll as well.
  t->LookAt(animal);
  const float yaw = t->localEulerAngles().y;
  t->SetLocalEulerAngles(kept);
  engine::LocalRotateTo(t, engine::Vector3(0, yaw, 0), seconds, engine::RotateMode::Fast)
      .OnComplete([self = engine::Handle<GameManager>(this)] {
        if (GameManager* gm = self.Get()) gm->cantMoveScreen = false;
      });
  // Holds until the tween completes and its callback clears the flag.
  cantMoveScreen = true;
}

void GameManager::CheckAttackingAnimalCount() {
  // The caller has just raised the count, so 1 means the first animal has begun its run; a second
  // one makes it 2 and starts no further routine.
  if (attackinganimal == 1 && canShowDanger) dangerCR = StartCoroutine(ClosePicIE());
}

// Shows the danger warning for 2.5 s. The wait of 0.7 s comes before the check, so an animal that
// breaks off its run in that time causes no warning. Clearing canShowDanger then blocks further
// warnings while it stays false.
engine::Routine GameManager::ClosePicIE() {
  co_await engine::WaitForEndOfFrame();
  co_await engine::WaitForSeconds(0.7f);
  if (attackinganimal < 1 || !canShowDanger) co_return;
  if (IBattleDisplay* display = IBattleDisplay::Current()) display->ShowWarning(true);
  canShowDanger = false;
  co_await engine::WaitForEndOfFrame();
  AudioManager::Instance()->PlaySound(AudioType::危险, 1);
  co_await engine::WaitForSeconds(2.5f);
  // The display is fetched again, because the one used before the wait may be gone by now.
  if (IBattleDisplay* display = IBattleDisplay::Current()) display->ShowWarning(false);
}

// ---- exits ----

void GameManager::GameExit() {
  try {
    ILookControl* look = LookControl();
    if (!look) throw std::runtime_error("there is no look control");
    look->GameExit(GameFailure);
  } catch (const std::exception& e) {
    // The camera move is optional: without it the battle simply does not end this way.
    Log::Info("GameExit: {}", e.what());
  }
}

// Splits the return to the menu into two steps around the scene load: the first destroys the
// weapon, the second switches the scene camera on, opens the home panels and sets the Menu state.
// The menu shell receives both as callbacks; without a shell they are run from here in the same
// order.
void GameManager::FailBackToMain() {
  engine::Handle<GameManager> self(this);
  auto onHasFadeIn = [self] {
    if (GameManager* gm = self.Get()) engine::Object::Destroy(gm->gunObj.Get());
  };
  auto onStartFadeOut = [self] {
    GameManager* gm = self.Get();
    if (!gm) return;
    // The camera is read when the step runs, not when the lambda is made, because the scene load
    // in between binds a new one.
    if (engine::Camera* cam = gm->sceneCamera.Get()) cam->SetEnabled(true);
    if (IMenuShell* shell = IMenuShell::Current()) {
      shell->ShowDownPanel(0);
      shell->ShowHomeGroup();
    }
    gm->gameState = GameState::Menu;
  };
  if (IMenuShell* shell = IMenuShell::Current()) {
    shell->MyLoadScene(nowLevel, onHasFadeIn, onStartFadeOut);
    return;
  }
  // No menu yet: reload the battle scene of this level directly, without the fade.
  onHasFadeIn();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // With no scene to reload, the second step still runs, so the state returns to Menu.
  if (!scene) {
    onStartFadeOut();
    return;
  }
  const std::string name = scene->name();
  // The listener must remove itself after one load, but its key is known only once AddSceneLoaded
  // has returned. The shared int is captured first and filled in afterwards, and it keeps the key
  // alive after this function ends.
  auto key = std::make_shared<int>(0);
  *key = engine::SceneManager::AddSceneLoaded([key, onStartFadeOut](engine::Scene&, engine::LoadSceneMode) {
    engine::SceneManager::RemoveSceneLoaded(*key);
    onStartFadeOut();
  });
  engine::SceneManager::LoadScene(name);
}

// ---- services ----

void GameManager::ShowRewardAD(int ADindex) {
  // ShowRV takes no number, so the ad asked for is recorded before the video starts.
  WhitchAd = ADindex;
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) {
    sdk->ShowRV();
  } else {
    Log::Info("Ads: no ad framework in this run; rewarded video {} not watched", ADindex);
  }
}

void GameManager::AddBullet(int count) {
  if (IBattleDisplay* display = IBattleDisplay::Current()) display->AddBullet(count);
}

void GameManager::DownQuality() {
  // The monitor calls this again with each low sample; after the first call nothing changes.
  if (!Lowquality) Lowquality = true;
}

void GameManager::ShowFrames() {
  if (!gadopen) return;
  FramesNumber* monitor = framesnumber.Get();
  IMenuShell* shell = IMenuShell::Current();
  if (!monitor || !shell) return;
  // The best second of the window comes first, then the average.
  shell->ShowNextText(engine::FormatNumber(monitor->MaxFrames) + " " + engine::FormatNumber(monitor->Frames));
}

// This and the next five setters pass the text on unparsed. Without a look control the value is
// dropped, not kept for the next weapon.
void GameManager::SetRecoverSpeed(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetRecoverSpeed(str);
}
void GameManager::SetMaxXValue(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetMaxXValue(str);
}
void GameManager::SetMinXValue(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetMinXValue(str);
}
void GameManager::SetMaxYValue(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetMaxYValue(str);
}
void GameManager::SetMinYValue(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetMinYValue(str);
}
void GameManager::SetMoveScale(const std::string& str) {
  if (ILookControl* look = LookControl()) look->SetMoveScale(str);
}

// ---- properties ----

void GameManager::SetBulletNumber(int value) {
  // An equal value returns early, so listeners hear only of real changes: a new weapon with 5
  // bullets raises nothing if the count is already 5.
  if (value == bulletNumber) return;
  bulletNumber = value;
  NotifyChanged("BulletNumber");
}

void GameManager::SetNowScore(int value) {
  if (value == nowScore) return;
  // Stored before the notification, so a listener that reads the score gets the new value.
  nowScore = value;
  NotifyChanged("NowScore");
}

// Keys count upwards and are not handed out again after a removal, so an old key cannot remove a
// later listener.
int GameManager::AddPropertyChanged(PropertyListener listener) {
  const int key = nextListenerKey_++;
  PropertyChanged.push_back({key, std::move(listener)});
  return key;
}

void GameManager::RemovePropertyChanged(int key) {
  std::erase_if(PropertyChanged, [key](const Listener& l) { return l.key == key; });
}

void GameManager::NotifyChanged(const std::string& propertyName) {
  if (PropertyChanged.empty()) {
    Log::Info("handler为空");
    return;
  }
  // A copy: a listener may add or remove listeners.
  const std::vector<Listener> listeners = PropertyChanged;
  // Because of the copy, a listener removed during this round is still called once more, and one
  // added now waits for the next change.
  for (const Listener& l : listeners) {
    if (l.call) l.call(this, propertyName);
  }
}

// This and the next two getters cast the stored component back to its interface; an empty handle
// or a component of another kind gives null.
IPlayerWeapon* GameManager::NowWeapon() const { return dynamic_cast<IPlayerWeapon*>(nowWeapon.Get()); }
ILookControl* GameManager::LookControl() const { return dynamic_cast<ILookControl*>(cameraControl.Get()); }
IShowEnemyInfo* GameManager::TargetEnemyInfo() const {
  return dynamic_cast<IShowEnemyInfo*>(targetEnemyInfo.Get());
}
void GameManager::SetTargetEnemyInfo(engine::Component* info) { targetEnemyInfo = info; }

// Lists the fields under the names by which reflection finds them, so renaming a string breaks a
// lookup by the old name. The listeners and the scene-load key are left out, as they have meaning
// only within the current run.
void GameManager::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("leveltype", leveltype);
  r.Field("bulletuse", bulletuse);
  r.Field("Lowquality", Lowquality);
  r.Field("TargetMoney", TargetMoney);
  r.Field("gadopen", gadopen);
  r.Field("cantMoveScreen", cantMoveScreen);
  r.Field("sceneCamera", sceneCamera);
  r.Field("cameraControl", cameraControl);
  r.Field("gunObj", gunObj);
  r.Field("nowWeapon", nowWeapon);
  r.Field("PlayTimes", PlayTimes);
  r.Field("InfinitiAmmo", InfinitiAmmo);
  r.Field("framesnumber", framesnumber);
  r.Field("nowLevel", nowLevel);
  r.Field("_getTrophy", _getTrophy);
  r.Field("gameState", gameState);
  r.Field("WhitchAd", WhitchAd);
  r.Field("ClickPlayTime", ClickPlayTime);
  r.Field("bulletNumber", bulletNumber);
  r.Field("OnlineRevenue", OnlineRevenue);
  r.Field("nowStar", nowStar);
  r.Field("nowScore", nowScore);
  r.Field("time", time);
  r.Field("gunClone", gunClone);
  r.Field("attackinganimal", attackinganimal);
  r.Field("canShowDanger", canShowDanger);
  r.Field("hasattacking", hasattacking);
  r.Field("targetEnemyInfo", targetEnemyInfo);
}
