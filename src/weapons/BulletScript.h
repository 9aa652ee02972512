#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class AnmBase;

// One pooled bullet: startles the animals near the aim point, sorts out what was hit, flies to
// the aim point and applies the hit; a sniper hit runs in bullet time with the slow camera.
class BulletScript final : public engine::MonoBehaviour {
 public:
  static constexpr float kStartleRadius = 30.0f;
  static constexpr float kBulletTimeScale = 0.01f;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

  void Active(const engine::Vector3& pos, engine::Collider* collider, bool sr, float influenceLength,
              engine::Transform* guntrans);
  [[nodiscard]] static AnmBase* GetParentAnm(engine::Transform* trans);
  void CreateTeXiao();
  void Close();

  // ---- fields, in declared order ----
  float destroyAfter = 1;
  bool destroyOnImpact = false;
  float minDestroyTime = 0;
  float maxDestroyTime = 0;
  std::vector<engine::Handle<engine::Transform>> bloodImpactPrefabs;
  std::vector<engine::Handle<engine::Transform>> metalImpactPrefabs;
  std::vector<engine::Handle<engine::Transform>> dirtImpactPrefabs;
  std::vector<engine::Handle<engine::Transform>> concreteImpactPrefabs;
  std::vector<engine::Handle<engine::GameObject>> DestroyableObjects;
  engine::Coroutine DestroyAfterCoruntine;
  int Power = 0;
  int mscore = 0;
  int layer = 0;
  bool ShowSlowCamera = false;
  engine::Handle<engine::Transform> SlowCamera;
  engine::Handle<engine::Transform> CameraClone;
  engine::Handle<engine::Transform> bulletObj;
  engine::Handle<engine::Camera> _gunCamera;
  engine::Handle<engine::GameObject> siwangtexiao;
  engine::Handle<engine::GameObject> hitpar;
  std::vector<int> cmsCullingMasks;
  std::vector<engine::Handle<engine::Camera>> cms;
  engine::Vector3 targetpos;
  float maxDelta = 150;
  engine::Handle<engine::AudioClip> normalshot;
  engine::Handle<engine::AudioClip> groundshot;
  engine::Handle<engine::AudioClip> bulletfly;
  engine::Handle<engine::GameObject> hitfx;
  engine::Handle<engine::GameObject> texiao;

 private:
  void HitedEffect(engine::Handle<engine::Collider> collider, float influenceLength);
  void BulletTime();
  engine::Routine DestroyAfter();
  void Hide();
  void EndTimeAndSlowCamera();
  void FlashHitFx(const engine::Vector3& pos);
  void FindHitFx();
  [[nodiscard]] static engine::AudioSource* PoolSource();
  // What the deactivation must restore: the time scale belongs to this bullet only while it runs
  // bullet time or when it was hidden for good.
  int64_t destroyAfterId_ = 0;
};
