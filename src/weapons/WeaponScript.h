#pragma once
#include <string>
#include <vector>

#include "battle/IPlayerWeapon.h"
#include "data/MyWeaponData.h"
#include "data/WeaponType.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Camera;
class Canvas;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

// The player's weapon in a battle: the aiming ray, what is under the cross-hair on the battle
// display, the scope raised while the screen is touched, the shot on release, and the sway.
class WeaponScript : public engine::MonoBehaviour, public IPlayerWeapon {
 public:
  // Far point of a shot that hits nothing, along the ray direction from the world origin.
  static constexpr float kMissDistance = 10000.0f;
  static constexpr float kRayLength = 1000.0f;
  static constexpr float kBurstInterval = 0.06f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

  // ---- IPlayerWeapon ----
  void SetWeaponData(int weaponId, const MyWeaponData* row) override;
  [[nodiscard]] int WeaponId() const override { return id; }
  [[nodiscard]] const MyWeaponData* WeaponRow() const override { return hasData_ ? &mData : nullptr; }
  [[nodiscard]] engine::Transform* GunCamera() const override;

  void SetSRCameraFOV();
  void OnTargeted(const engine::RaycastHit& target);
  void OnDistargeted();
  engine::Routine AutoFire(int Count);
  [[nodiscard]] engine::Vector3 GetPosition(engine::Transform* guntrans, const engine::Vector3& pos) const;
  engine::Routine ShotGunFire();
  void AnimationCheck();
  void Reload();
  void PlayWeaponAudioSource(int _num);
  void PlayWeaponFireAudio(int _num);
  void ShootEnd();

  // The point every shot aims at: the hit point when the ray hit a collider, else far along it.
  [[nodiscard]] engine::Vector3 AimPoint() const;
  // The collider under the cross-hair this frame, or null.
  [[nodiscard]] engine::Collider* HitCollider() const;

  // ---- fields, in declared order ----
  int id = 0;
  engine::Handle<engine::Animator> animator;
  WeaponType weaponType = WeaponType::Pistol;
  bool isAiming = false;
  bool isReloading = false;
  engine::Handle<engine::Camera> gunCamera;
  engine::Handle<engine::Camera> SRCamera;
  engine::Handle<engine::Camera> maincamera;
  engine::Handle<engine::Animator> GunAnimator;
  engine::Handle<engine::Canvas> _canvas;
  MyWeaponData mData;
  float fovSpeed = 15;
  float defaultFov = 40;
  bool aimFOVLerp = false;
  float aimFOV = 40;
  bool weaponSway = false;
  engine::Handle<engine::ParticleSystem> fireParticle;
  float swayAmount = 0.02f;
  float maxSwayAmount = 0.06f;
  float swaySmoothValue = 4;
  engine::Vector3 initialSwayPosition;
  bool autoFire = false;
  int autoFireNum = 3;
  bool isAutoFireing = false;
  engine::Handle<engine::GameObject> item_bullet;
  engine::Handle<engine::Transform> bulletSpawnPoint;
  float bulletForce = 400;
  std::vector<engine::Handle<engine::Transform>> shotGunBulletPosList;
  float bulletSpawnPointMinRotation = -2;
  float bulletSpawnPointMaxRotation = 2;
  engine::Ray ray;
  engine::RaycastHit hit;
  int BulletNum = 0;
  engine::Handle<engine::Component> lasthitc;
  engine::Handle<engine::Component> lastestate;
  engine::Handle<engine::Transform> redpoint;

 protected:
  // The per-frame step; the rocket launcher replaces it.
  virtual void FrameStep();
  void InitData();
  // Steps 1-3 of the frame: the ray, the cast, the cross-hair display.
  void CastAndTarget(bool blockedByState);
  // Shows or hides the scope; `extraMask` is switched the other way round from layer 0.
  void SetScope(bool wanted, int extraMask);
  // The cost and the counter check of a release in the "Aim" state; true when a shot may go.
  bool ReleaseCharge();
  void BroadcastBulletText();
  void Sway();
  [[nodiscard]] bool InState(const char* name) const;
  [[nodiscard]] bool InBattle() const;
  // Takes one bullet from the pool at `pos`/`rot` and sends it at the current aim point.
  void SpawnBullet(const engine::Vector3& pos, const engine::Quaternion& rot, bool sr);
  [[nodiscard]] engine::Transform* BulletPool() const;

  // The collider of `hit`, kept as a handle so a later frame sees it gone.
  engine::Handle<engine::Collider> hitCollider_;
  bool hasData_ = false;

 private:
  void ClearDisplay(bool swallow);
  void SRPos();
  void ShotGunPos();
};
