#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/PropType.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Coroutine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
class Transform;
}  // namespace engine
class AnmBase;
class PropBase;
struct MyEnemyData;

// The per-scene manager of a battle: fills the level with animals or targets and ammunition
// boxes, picks weather and light, computes the goal money, runs the arrival, the flight along the
// path (or the target countdown) and the departure, and picks animal cries by class.
class WaveManager final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kBirdFolder = "EnemyPrefab/My/Bird/";
  static constexpr const char* kGroundFolder = "EnemyPrefab/My/GroundAnimal/";
  static constexpr const char* kPropFolder = "Prefabs/Prop/";
  // The flight ends this far before the path's end marker.
  static constexpr float kPathEndMargin = 100.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // The wave manager of the current scene, or null.
  [[nodiscard]] static WaveManager* instance() { return instance_.Get(); }

  // Starts the arrival (Play).
  void OnStart();
  // One step of the flight.
  void movecamera();
  // Starts the departure.
  void gameend();
  // Spawns one animal drawn from the table; false (with an error line) when none can be made.
  bool addnewenemy(bool IsNewMAP);
  // Spawns one prop; false (with an error line) when its resource is missing.
  bool AddProp(PropType type);
  // A random point of the spawn area at height 0.
  [[nodiscard]] engine::Vector3 GetAScenePosition() const;
  // The ground under a random spawn-area point (the far edge when !IsNew); the origin when the
  // downward ray hits nothing.
  [[nodiscard]] engine::Vector3 GetAScenePosition(bool IsNew) const;
  // A random cry of the class (0..3); null when `audiolist` is too short.
  [[nodiscard]] engine::AudioClip* GetCry(int clase) const;
  // Direct children carrying animal information, and those of them not dead.
  [[nodiscard]] std::vector<engine::Transform*> GetAllEnemy() const;
  [[nodiscard]] std::vector<engine::Transform*> GetAllAliveEnemy() const;
  void setrinder();
  void setLight();
  void downlight(float val);
  void NotRenderScene();
  void DoRenderScene();

  [[nodiscard]] int TargetNumber() const { return targetnumber; }
  void SetTargetNumber(int value);

  // "mm:ss" of whole minutes and seconds; "ss:hh" of seconds modulo 60 and hundredths.
  [[nodiscard]] static std::string FormatMinutesSeconds(float seconds);
  [[nodiscard]] static std::string FormatSecondsHundredths(float seconds);
  // The cry index range of a class, inclusive.
  static void CryRange(int clase, int& first, int& last);

  // Scene references.
  engine::Handle<engine::Transform> EnemyBody;
  engine::Handle<engine::GameObject> JiChangCamera;
  engine::Handle<engine::GameObject> Player;
  engine::Handle<engine::GameObject> PlaneModule;
  engine::Handle<engine::GameObject> PlaneModuleCamer;
  engine::Handle<engine::AudioSource> planeaudio;
  std::vector<engine::Color> LightColor;
  engine::Handle<engine::Light> mainLight;
  engine::Handle<engine::ParticleSystem> rain;
  engine::Handle<engine::ParticleSystem> snow;
  engine::Handle<engine::ParticleSystem> sand;
  std::vector<engine::Handle<engine::AudioClip>> audiolist;
  std::vector<engine::Handle<engine::Light>> lights;
  float showplanetime = 5.0f;
  // The view rig that follows the plane and the path; the "SceneCamera" object when unset.
  engine::Handle<engine::Transform> viewRig;

  // State.
  int sumAttack = 0;
  float moneybili = 0.03f;
  float speed = 10.0f;
  float lasttime = 20.0f;
  bool IsTask = false;
  int TaskNumber = 0;
  int TaskMaxNumber = 3;
  int targetnumber = 0;
  int gamestate = 0;
  int camcullmask = -1;
  std::vector<engine::Handle<AnmBase>> AnmBaseList;
  std::vector<engine::Handle<PropBase>> PropList;
  std::function<void(int)> OnDeathEvent;

  // Whether the arrival has been started (by OnStart).
  [[nodiscard]] bool arrivalStarted() const { return arrivalStarted_; }

 private:
  // Runs after rendering each frame: the arrival, then the flight.
  engine::Routine EndOfFrameLoop();
  void ArrivalStep(float dt);
  void ArrivalEnd();
  [[nodiscard]] engine::Transform* ViewRig() const;
  [[nodiscard]] const MyEnemyData* DrawEnemy(int atkMax) const;
  // Whether some animal of the table may appear on the current level (an error line if not).
  [[nodiscard]] bool LevelHasAnimals() const;
  void FollowPlaneCamera();
  static void SetEffect(const engine::Handle<engine::ParticleSystem>& effect, bool on);

  static inline engine::Handle<WaveManager> instance_;
  engine::Coroutine frameLoop_;
  bool arrivalStarted_ = false;
  bool arrivalOver_ = false;
};
