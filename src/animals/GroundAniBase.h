#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalState.h"
#include "animals/IDisableAnimals.h"
#include "animals/IEnemyFlee.h"
#include "animals/IEnemyInfo.h"
#include "animals/IEnemyRunAttack.h"
#include "animals/IEnemyState.h"
#include "animals/INightVisionMode.h"
#include "animals/IShowBloodUI.h"
#include "animals/IShowEnemyInfo.h"
#include "data/MyEnemyData.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Material;
class NavMeshAgent;
}  // namespace engine
class MyBloodUI;

// The geometric controller of a ground animal: it keeps the animal inside a distance band and
// the viewing sector around a fixed player, queues animator triggers so each plays cleanly,
// roars, flees or runs when alarmed, charges and strikes. Every ground template carries one
// with the animal's health bar and sounds; the spawner hands those to its own controller.
class GroundAniBase final : public engine::MonoBehaviour,
                            public IEnemyInfo,
                            public IShowBloodUI,
                            public IShowEnemyInfo,
                            public IEnemyFlee,
                            public IEnemyRunAttack,
                            public IEnemyState,
                            public INightVisionMode,
                            public IDisableAnimals {
 public:
  GroundAniBase();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void SetEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id, bool isSmall, float bodyscale);
  void SetPosData(float minLength, float maxLength, const engine::Vector3& PlayerPos, float PlayerYRotation,
                  float angleRange, float maxMoveLength, float minMoveLength);
  void Init(const engine::Vector3& groundPos, std::function<void()> attackEvent);

  // IEnemyInfo
  [[nodiscard]] int id() const override { return _id; }
  [[nodiscard]] std::string chineseName() const override;
  [[nodiscard]] std::string englishName() const override;
  [[nodiscard]] int currentHP() const override { return _currentHp; }
  [[nodiscard]] int maxHP() const override { return _maxHp; }
  [[nodiscard]] int fleeRatio() const override { return _fleeHp; }
  [[nodiscard]] int attackRatio() const override { return _atkHp; }
  [[nodiscard]] int score() const override { return _score; }
  // The table's money, halved for a small animal.
  [[nodiscard]] int money() const override;
  [[nodiscard]] std::string describe() const override;
  [[nodiscard]] bool isbird() const override;
  [[nodiscard]] std::string prefabName() const override;
  [[nodiscard]] AnimalState state() const override { return state_; }

  void OpenUI() override;
  void CloseUI() override;
  [[nodiscard]] std::string GetInfo() const override;
  [[nodiscard]] int GetEnemyAttackRatio() const override;
  void EnemyFlee() override;
  void EnemyRunAttack() override;
  [[nodiscard]] AnimalState CurrentState() const override { return state_; }
  bool ChangeState(AnimalState s) override;
  [[nodiscard]] engine::Material* normalmat() const override;
  [[nodiscard]] engine::Material* nightvisionmat() const override;
  [[nodiscard]] engine::GameObject* body() const override;
  void TurnToNightVisionMode() override;
  void TurnToNormalMode() override;
  void DisableSelf() override;

  // Damage goes through CurrentHp; a hit changes nothing here.
  bool Attacked(float /*power*/) { return false; }

  [[nodiscard]] int CurrentHp() const { return _currentHp; }
  // Also sets the health bar.
  void SetCurrentHp(int value);

  // The arrival handler: the driver calls it when the agent reaches its destination.
  void OnReachPoint();
  // Hit-reaction animation events.
  void Pause();
  void Restart();
  bool SetDestination(const engine::Vector3& pos);
  void StopNav();
  void SetTrigger(const std::string& trigger);
  // The next walking target: one turning step, clipped to or mirrored into the sector, on the ground.
  engine::Vector3 GetWanderPosition(bool min2);

  bool notHaveHitedAni = false;
  bool notHaveIdleAni = false;
  bool notHaveAttackAni = false;
  engine::Handle<engine::AudioSource> footStepAudio;
  engine::Handle<engine::AudioSource> otherAudio;
  engine::Handle<engine::AudioClip> randomRoar;
  engine::Handle<engine::AudioClip> hitedSound;
  engine::Handle<engine::AudioClip> deathSound;
  engine::Handle<engine::AudioClip> attackSound;
  engine::Handle<engine::AudioClip> footStepSound;
  engine::Handle<MyBloodUI> bloodUI;
  float wanderSpeed = 3.0f;
  float fleeSpeed = 8.0f;
  float wanderAniSpeedRatio = 0.3f;
  float fleeAniSpeedRatio = 0.12f;
  int _score = 0;
  int _fleeHp = 0;
  int _atkHp = 0;
  int _maxHp = 0;
  int _id = 0;
  int _currentHp = 0;
  bool isSmall = false;
  float bodyscale = 1.0f;
  float minLength = 0.0f;
  float maxLength = 0.0f;
  float angleRange = 0.0f;
  float minMoveLength = 0.0f;
  float maxMoveLength = 0.0f;
  engine::Vector3 PlayerPos;
  float PlayerYRotation = 0.0f;
  float angleMovein = 40.0f;
  // Set on the template: the model's renderer material.
  engine::Handle<engine::Material> _normalmat;
  // Made or found on first use.
  mutable engine::Handle<engine::Material> _nightvisionmat;
  mutable engine::Handle<engine::GameObject> _body;
  std::vector<std::string> Triggers;
  std::string nowtrigger;
  bool inAttackAni = false;
  engine::Coroutine MoveOnTriggerCR;
  engine::Coroutine WaitToRandomRoarCR;
  engine::Coroutine WaitToWanderCR;
  bool hitRange = false;
  bool inrange = false;
  bool act = false;
  bool searching = false;
  std::vector<engine::Vector3> poss;
  bool holdrunmessage = false;
  bool stopstate = false;
  std::vector<engine::Handle<engine::Collider>> colliders;
  std::function<void()> attackEvent;

 private:
  [[nodiscard]] const MyEnemyData* Row() const;
  [[nodiscard]] engine::NavMeshAgent* Agent() const;
  [[nodiscard]] engine::Animator* Anim() const;
  void SendToGame(const std::string& message, engine::Object* obj, float seconds, bool hasSeconds);
  bool Walk();
  void Flee();
  bool RunToAttack();
  bool Run();
  void Attack();
  void Death();
  void Wander();
  void TurnAround();
  void SwitchOffColliders();
  void SetAnimatorSpeeds();
  [[nodiscard]] float SmallFactor() const { return isSmall ? 0.6f : 1.0f; }
  engine::Routine InitIE();
  engine::Routine MoveOnTriggerIE();
  engine::Routine WaitToWanderIE();
  engine::Routine WaitToRandomRoarIE();
  engine::Routine waitAttackOver();
  engine::Routine DeathThenDown();

  AnimalState state_ = AnimalState::still;
  bool reachReported_ = true;
  mutable std::shared_ptr<engine::Material> nightMaterial_;
};
