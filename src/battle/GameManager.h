#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/EventTypeEnum.h"
#include "battle/GameState.h"
#include "battle/LevelType.h"
#include "battle/MonoSingleton.h"
#include "engine/core/Handle.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {
class Behaviour;
class Camera;
class Component;
class GameObject;
class Object;
class Transform;
}  // namespace engine
class FramesNumber;
class ILookControl;
class IPlayerWeapon;
class IShowEnemyInfo;

// The one battle controller of the run, on the persistent root's "GameManager" object: the state
// of the battle in progress, the player's weapon, the messages of charging animals, the two exits
// back to the stage list, and the values kept for the whole run (online revenue, the pending
// rewarded ad, developer mode, the low-quality flag).
class GameManager final : public MonoSingleton<GameManager> {
 public:
  using PropertyListener = std::function<void(GameManager* sender, const std::string& propertyName)>;

  static constexpr const char* kWeaponFolder = "Prefabs/Weapons/";
  // Seconds of play time per online-revenue step, and the step.
  static constexpr float kRevenueInterval = 60.0f;
  static constexpr int kRevenueStep = 60;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // ---- process-wide values ----
  [[nodiscard]] static LevelType Leveltype() { return leveltype; }
  // plain and special cost 1 bullet a shot, target 0, ground 1 (see the .cpp).
  static void SetLeveltype(LevelType type);
  [[nodiscard]] static bool LowQuality() { return Lowquality; }
  [[nodiscard]] static bool GADopen() { return gadopen; }
  static void openGAD() { gadopen = true; }
  static void CloseGAD() { gadopen = false; }

  static inline LevelType leveltype = LevelType::plain;
  static inline int bulletuse = 0;
  static inline bool Lowquality = false;
  static inline int TargetMoney = 100;
  static inline bool gadopen = false;

  // ---- weapon ----
  // Creates the weapon of the battle under `sceneCamera`; control passes to it 1 s later.
  // Returns false (and logs why) when the weapon cannot be made.
  bool InitPlayerController(int weaponIndex);
  // Replaces the weapon at once, keeping the score.
  bool ChangeWeapon(int weaponIndex);
  // Hands control to the weapon (1 s after InitPlayerController).
  void Latter();
  // Waits `time` seconds of game time, then runs `action` once.
  engine::Routine WaitToDo(float time, std::function<void()> action);

  // ---- messages from ground animals ----
  // "changestate" (obj: the animal), "runtoattack", "cancelruntoattack", "attack" (obj: the
  // animal's transform, secendobj: a float, seconds of the turn). Other texts are ignored; a
  // failure is logged and dropped.
  void SendMyMessage(const std::string& message, engine::Object* obj, const std::any& secendobj = {});
  void CheckAttackingAnimalCount();

  // ---- exits ----
  // The end-of-battle camera move, then the GameFailure callbacks.
  void GameExit();
  // Back to the stage list: the same level's scene reloads behind a fade.
  void FailBackToMain();

  // ---- services ----
  // Records the purpose (1..10) and asks for a rewarded video.
  void ShowRewardAD(int ADindex);
  // The event broadcast when the rewarded video of purpose `ADindex` has paid out; none for an
  // index that names no purpose.
  [[nodiscard]] static std::optional<EventTypeEnum> RewardEventFor(int ADindex);
  void AddBullet(int count);
  void DownQuality();
  void ShowFrames();
  void SetRecoverSpeed(const std::string& str);
  void SetMaxXValue(const std::string& str);
  void SetMinXValue(const std::string& str);
  void SetMaxYValue(const std::string& str);
  void SetMinYValue(const std::string& str);
  void SetMoveScale(const std::string& str);

  // ---- properties ----
  [[nodiscard]] int BulletNumber() const { return bulletNumber; }
  void SetBulletNumber(int value);
  [[nodiscard]] int NowScore() const { return nowScore; }
  void SetNowScore(int value);
  [[nodiscard]] bool CantMoveScreen() const { return cantMoveScreen; }
  void SetCantMoveScreen(bool value) { cantMoveScreen = value; }
  [[nodiscard]] bool GetInfinitiAmmo() const { return InfinitiAmmo; }
  void SetInfinitiAmmo(bool value) { InfinitiAmmo = value; }
  [[nodiscard]] int NowLevel() const { return nowLevel; }
  void SetNowLevel(int level) { nowLevel = level; }
  [[nodiscard]] bool GetTrophy() const { return _getTrophy; }
  void SetGetTrophy(bool get) { _getTrophy = get; }

  // Change notification; returns a key for RemovePropertyChanged.
  int AddPropertyChanged(PropertyListener listener);
  void RemovePropertyChanged(int key);

  // Typed views of the references.
  [[nodiscard]] IPlayerWeapon* NowWeapon() const;
  [[nodiscard]] ILookControl* LookControl() const;
  [[nodiscard]] IShowEnemyInfo* TargetEnemyInfo() const;
  void SetTargetEnemyInfo(engine::Component* info);

  // Finds the battle scene's overview camera ("SceneCamera") again; run at every scene load.
  void BindScene();

  // ---- per-instance fields, in declaration order ----
  bool cantMoveScreen = false;
  engine::Handle<engine::Camera> sceneCamera;
  engine::Handle<engine::Behaviour> cameraControl;
  engine::Handle<engine::GameObject> gunObj;
  engine::Handle<engine::Component> nowWeapon;
  int PlayTimes = 0;
  bool InfinitiAmmo = false;
  engine::Handle<FramesNumber> framesnumber;
  int nowLevel = 0;
  bool _getTrophy = false;
  GameState gameState = GameState::Menu;
  int WhitchAd = 0;
  // "YYYY-MM-DDThh:mm:ss" on the player's clock; empty while unset (the event log writes it).
  std::string ClickPlayTime;
  int bulletNumber = 0;
  int OnlineRevenue = 0;
  std::vector<std::function<void()>> GameFailure;
  int nowStar = 0;
  int nowScore = 0;
  float time = 0;
  engine::Handle<engine::GameObject> gunClone;
  int attackinganimal = 0;
  bool canShowDanger = false;
  bool hasattacking = false;
  engine::Handle<engine::Component> targetEnemyInfo;
  engine::Coroutine dangerCR;

 private:
  void NotifyChanged(const std::string& propertyName);
  // Makes the weapon object of `row` under sceneCamera and binds its parts; false on failure.
  bool MakeWeapon(int weaponIndex, int idForWeapon);
  void DefeatTurn(engine::Transform* animal, float seconds);
  engine::Routine ClosePicIE();
  void EnsureCombatText();

  struct Listener {
    int key;
    PropertyListener call;
  };
  std::vector<Listener> PropertyChanged;
  int nextListenerKey_ = 1;
  int sceneLoadedKey_ = 0;
};
