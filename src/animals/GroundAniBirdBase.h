/*
 * Declares a bird whose behaviour rests on three shared fields: _state selects the branch Update
 * runs, ChangeStateCD times it and Tov3 is the point being steered for. SetData and Start prepare
 * them, Update advances them, and Attacked and Die move the bird into its two dead states. The
 * information getters return stored fields, while the empty overrides satisfy interfaces whose
 * requests the bird does not react to.
 */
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
// Forward declarations are enough here because the header holds these types through handles and
// pointers; the source file includes the full definitions.
class Animator;
class GameObject;
class Material;
class Transform;
}  // namespace engine

// A bird created by the wave spawner: it glides from one random point of the spawn area to the
// next at its own height, turning gradually, and falls when killed.
class GroundAniBirdBase final : public AnmBase,
                                public IEnemyInfo,
                                public IShowBloodUI,
                                public IShowEnemyInfo,
                                public IEnemyFlee,
                                public IEnemyRunAttack,
                                public IEnemyState,
                                public INightVisionMode,
                                public IDisableAnimals {
 public:
  // Units per second, constant through the fall: a 0.02 second frame lowers the bird by 1 unit.
  static constexpr float kFallSpeed = 50.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // AnmBase
  bool Attacked(float power) override;
  // Puts the bird in wander, the state in which Start draws the first target.
  void SetData(const MyEnemyData& enemyData, engine::Transform* Range) override;
  void Die() override;
  [[nodiscard]] int money() const override { return AnmBase::money(); }

  // IEnemyInfo
  [[nodiscard]] int id() const override { return _id; }
  [[nodiscard]] std::string chineseName() const override { return chineseName_; }
  [[nodiscard]] std::string englishName() const override { return englishName_; }
  // Returns the stored field, not the hp that Attacked lowers, so it does not follow damage.
  [[nodiscard]] int currentHP() const override { return currentHP_; }
  [[nodiscard]] int maxHP() const override { return maxHP_; }
  [[nodiscard]] int fleeRatio() const override { return fleeRatio_; }
  [[nodiscard]] int attackRatio() const override { return attackRatio_; }
  [[nodiscard]] int score() const override { return score_; }
  [[nodiscard]] std::string describe() const override { return describe_; }
  [[nodiscard]] bool isbird() const override { return isbird_; }
  [[nodiscard]] std::string prefabName() const override { return prefabName_; }
  [[nodiscard]] AnimalState state() const override { return _state; }

  void OpenUI() override;
  void CloseUI() override;
  [[nodiscard]] std::string GetInfo() const override;
  [[nodiscard]] int GetEnemyAttackRatio() const override;
  void EnemyFlee() override {}
  void EnemyRunAttack() override {}
  [[nodiscard]] AnimalState CurrentState() const override { return _state; }
  // Runs the entry actions for wander, die and die_out, and returns true for any state.
  bool ChangeState(AnimalState s) override;
  [[nodiscard]] engine::Material* normalmat() const override;
  [[nodiscard]] engine::Material* nightvisionmat() const override;
  [[nodiscard]] engine::GameObject* body() const override;
  void TurnToNightVisionMode() override {}
  void TurnToNormalMode() override {}
  void DisableSelf() override;

  // A random point of the spawn area at the bird's current height.
  void ToNextPosition();

  float speed = 15.0f;
  engine::Handle<engine::Animator> anm;
  // Seconds left in the current state. It keeps falling during die, where nothing reads it, and is
  // set afresh on entering die_out.
  float ChangeStateCD = 0.0f;
  float fanwei = 100.0f;
  engine::Vector3 v3;
  engine::Vector3 Tov3;
  // Start creates this child if the handle is empty. Update skips the turning and flies straight
  // on when it is gone.
  engine::Handle<engine::Transform> LookTrans;
  // While false, Update does nothing, timers included.
  bool act = true;
  int _id = 0;
  // Starts as wander so that Start picks a target even if SetData has not run.
  AnimalState _state = AnimalState::wander;

 private:
  // Covers both the fall and the time on the ground, so a dead bird takes no more damage and
  // cannot die twice.
  [[nodiscard]] bool IsDead() const { return _state == AnimalState::die || _state == AnimalState::die_out; }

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
