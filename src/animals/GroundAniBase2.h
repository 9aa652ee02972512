#pragma once
#include <string>

#include "animals/AnimalState.h"
#include "animals/AnmBase.h"
#include "animals/IDisableAnimals.h"
#include "animals/IEnemyFlee.h"
#include "animals/IEnemyInfo.h"
#include "animals/IEnemyRunAttack.h"
#include "animals/IEnemyState.h"
#include "animals/INightVisionMode.h"
#include "animals/IShowBloodUI.h"
#include "animals/IShowEnemyInfo.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Material;
class NavMeshAgent;
}  // namespace engine

// A ground animal created by the wave spawner: a timer-driven state machine on a navigation
// agent. It stands, walks to random points of the spawn area, runs when scared and, wounded on a
// ground level, may charge the player and end the battle.
class GroundAniBase2 final : public AnmBase,
                             public IEnemyInfo,
                             public IShowBloodUI,
                             public IShowEnemyInfo,
                             public IEnemyFlee,
                             public IEnemyRunAttack,
                             public IEnemyState,
                             public INightVisionMode,
                             public IDisableAnimals {
 public:
  // Squared distance to the weapon under which a charge turns into the strike.
  static constexpr float kStrikeDistanceSq = 500.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // AnmBase
  bool Attacked(float power) override;
  void BeShock() override;
  void SetData(const MyEnemyData& enemyData, engine::Transform* Range) override;
  void Die() override;
  [[nodiscard]] int money() const override { return AnmBase::money(); }

  // IEnemyInfo: id, money and state are live; the rest are plain stored values.
  [[nodiscard]] int id() const override { return _id; }
  [[nodiscard]] std::string chineseName() const override { return chineseName_; }
  [[nodiscard]] std::string englishName() const override { return englishName_; }
  [[nodiscard]] int currentHP() const override { return currentHP_; }
  [[nodiscard]] int maxHP() const override { return maxHP_; }
  [[nodiscard]] int fleeRatio() const override { return fleeRatio_; }
  [[nodiscard]] int attackRatio() const override { return attackRatio_; }
  [[nodiscard]] int score() const override { return score_; }
  [[nodiscard]] std::string describe() const override { return describe_; }
  [[nodiscard]] bool isbird() const override { return isbird_; }
  [[nodiscard]] std::string prefabName() const override { return prefabName_; }
  [[nodiscard]] AnimalState state() const override { return _state; }

  // IShowBloodUI
  void OpenUI() override;
  void CloseUI() override;
  // IShowEnemyInfo
  [[nodiscard]] std::string GetInfo() const override;
  [[nodiscard]] int GetEnemyAttackRatio() const override;
  // IEnemyFlee, IEnemyRunAttack: the spawned animal reacts through BeShock instead.
  void EnemyFlee() override {}
  void EnemyRunAttack() override {}
  // IEnemyState
  [[nodiscard]] AnimalState CurrentState() const override { return _state; }
  bool ChangeState(AnimalState s) override;
  // INightVisionMode: stored values only; the spawned animals keep their look.
  [[nodiscard]] engine::Material* normalmat() const override;
  [[nodiscard]] engine::Material* nightvisionmat() const override;
  [[nodiscard]] engine::GameObject* body() const override;
  void TurnToNightVisionMode() override {}
  void TurnToNormalMode() override {}
  // IDisableAnimals
  void DisableSelf() override;

  // A random cry of the animal's kind, only during a battle.
  void PlayCry();
  // A random point of the spawn area as the agent's destination.
  void ToNextPosition();

  float speed = 15.0f;
  engine::Handle<engine::Animator> anm;
  float ChangeStateCD = 0.0f;
  engine::Handle<engine::NavMeshAgent> navmesh;
  engine::Handle<engine::AudioSource> footStepAudio;
  engine::Handle<engine::AudioSource> otherAudio;
  engine::Handle<engine::AudioClip> randomRoar;
  engine::Handle<engine::AudioClip> hitedSound;
  engine::Handle<engine::AudioClip> deathSound;
  engine::Handle<engine::AudioClip> attackSound;
  engine::Handle<engine::AudioClip> footStepSound;
  float fanwei = 100.0f;
  engine::Vector3 v3;
  float PlayAudiotime = 0.0f;
  bool act = true;
  int _id = 0;
  AnimalState _state = AnimalState::still;

 private:
  [[nodiscard]] bool IsDead() const { return _state == AnimalState::die || _state == AnimalState::die_out; }
  [[nodiscard]] bool Arrived() const;
  void SetDestination(const engine::Vector3& target);
  void Trigger(const char* name);

  engine::Handle<engine::Material> normalmat_;
  engine::Handle<engine::Material> nightvisionmat_;
  engine::Handle<engine::GameObject> body_;
  std::string chineseName_;
  std::string englishName_;
  std::string describe_;
  std::string prefabName_;
  int currentHP_ = 0;
  int maxHP_ = 0;
  int fleeRatio_ = 0;
  int attackRatio_ = 0;
  int score_ = 0;
  bool isbird_ = false;
};
