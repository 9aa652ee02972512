/*
 * Declares one flying animal's stats, flight limits, path points and the answers it gives through
 * the enemy, health bar, flee and night vision interfaces. Stats are passed to SetBirdEnemyData
 * and the limits to SetBird, whose parameters mirror the public fields below. Path points are
 * added, stepped along and reset through separate calls that share those fields, so the calls
 * depend on each other's order. Health and flight speed have setters with side effects, while the
 * stat getters just read the stored values.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalState.h"
#include "animals/IDisableAnimals.h"
#include "animals/IEnemyFlee.h"
#include "animals/IEnemyInfo.h"
#include "animals/INightVisionMode.h"
#include "animals/IShowBloodUI.h"
#include "animals/IShowEnemyInfo.h"
#include "data/MyEnemyData.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
// Forward declarations are enough because the class names these types only through pointers,
// handles and a shared_ptr. A source file that calls into one of them has to include its header.
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Material;
}  // namespace engine
class MyBloodUI;

// The curved-flight controller of a bird: it flies along a polyline of closely spaced points,
// each leg a parabola leaving its current direction smoothly towards a target inside a band and
// sector around a centre. Every bird template carries one with the bird's health bar and sounds.
class BirdBase final : public engine::MonoBehaviour,
                       public IEnemyInfo,
                       public IShowBloodUI,
                       public IShowEnemyInfo,
                       public IEnemyFlee,
                       public INightVisionMode,
                       public IDisableAnimals {
 public:
  // Only the starting value of mpf, which is an ordinary member and can differ from bird to bird.
  static constexpr int kDefaultPointsPerUnit = 200;

  void Awake() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void SetBirdEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id);
  void SetBird(float minLength, float maxLength, const engine::Vector3& centerPos, float height, float angleRange,
               float minflyLength, float maxflyLength, float PlayerYRotation);
  void Init();

  // IEnemyInfo
  [[nodiscard]] int id() const override { return _id; }
  [[nodiscard]] std::string chineseName() const override;
  [[nodiscard]] std::string englishName() const override;
  [[nodiscard]] int currentHP() const override { return _currentHp; }
  [[nodiscard]] int maxHP() const override { return _maxHp; }
  [[nodiscard]] int fleeRatio() const override { return _fleeHp; }
  [[nodiscard]] int attackRatio() const override { return _atkHp; }
  [[nodiscard]] int score() const override { return _score; }
  [[nodiscard]] int money() const override;
  [[nodiscard]] std::string describe() const override;
  [[nodiscard]] bool isbird() const override;
  [[nodiscard]] std::string prefabName() const override;
  [[nodiscard]] AnimalState state() const override { return _state; }

  void OpenUI() override;
  void CloseUI() override;
  [[nodiscard]] std::string GetInfo() const override;
  [[nodiscard]] int GetEnemyAttackRatio() const override;
  void EnemyFlee() override;
  [[nodiscard]] engine::Material* normalmat() const override;
  [[nodiscard]] engine::Material* nightvisionmat() const override;
  [[nodiscard]] engine::GameObject* body() const override;
  void TurnToNightVisionMode() override;
  void TurnToNormalMode() override;
  // Birds have nothing to switch off.
  void DisableSelf() override {}

  void Attacked(int power);
  [[nodiscard]] int CurrentHp() const { return _currentHp; }
  // Also shows the health bar at the new fraction.
  void SetCurrentHp(int value);
  [[nodiscard]] float currentflyspeed() const { return _currentflyspeed; }
  // Also sets the animator's "flyspeed".
  void SetCurrentflyspeed(float value);

  void AddNextWanderPoint(const engine::Vector3& point);
  // Steps `steps` points along the polyline; returns false at the end of the leg.
  bool MoveOnPoints(int steps);
  void ResetWanderPoint();
  // Not const, unlike the getters above, so treat a call as a step that may change the bird's
  // state rather than as a query.
  engine::Vector3 GetWanderPosition();

  int _score = 0;
  int _fleeHp = 0;
  int _atkHp = 0;
  // Zero until stats are assigned, so code that turns health into a fraction of this has to allow
  // for a zero divisor.
  int _maxHp = 0;
  int _id = 0;
  AnimalState _state = AnimalState::wander;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::AudioClip> randomRoar;
  engine::Handle<engine::AudioClip> hitedSound;
  engine::Handle<engine::AudioClip> deathSound;
  engine::Handle<MyBloodUI> bloodUI;
  float wanderSpeed = 10.0f;
  float fleeSpeed = 20.0f;
  float flyspeedwithflyanispeed = 0.1f;
  float minLength = 0.0f;
  float maxLength = 0.0f;
  engine::Vector3 centerPos;
  float PlayerYRotation = 0.0f;
  float angleMovein = 40.0f;
  float angleRange = 0.0f;
  float minflyLength = 0.0f;
  float maxflyLength = 0.0f;
  // Public, but a direct write here leaves the health bar at its old fraction. In the same way,
  // writing _currentflyspeed directly leaves the animator's "flyspeed" behind, so go through the
  // setters.
  int _currentHp = 0;
  float _currentflyspeed = 0.0f;
  engine::Handle<engine::Material> _normalmat;
  // Mutable, as is _body, so that the const getters nightvisionmat() and body() are able to store
  // a result they had to look up or create.
  mutable engine::Handle<engine::Material> _nightvisionmat;
  mutable engine::Handle<engine::GameObject> _body;
  std::vector<engine::Vector3> ToMovePoints;
  std::vector<engine::Vector3> beforeVector;
  int mpf = kDefaultPointsPerUnit;
  engine::Vector2 every_tinystep_dir;
  bool moveOnPoints = false;
  float timetolastmove = 0.0f;
  bool hitRange = false;
  bool inrange = false;

 private:
  [[nodiscard]] const MyEnemyData* Row() const;
  [[nodiscard]] engine::Animator* Anim() const;
  void Trigger(const char* name);
  void Play(engine::AudioClip* clip);
  void Death();
  // The parameters are taken by value, so the coroutine keeps its own copies across its waits.
  engine::Routine FallThenLie(float groundHeight, float seconds);

  // Holds shared ownership of a material next to the handle above, and is mutable for the same
  // reason.
  mutable std::shared_ptr<engine::Material> nightMaterial_;
};
