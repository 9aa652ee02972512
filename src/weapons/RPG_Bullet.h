#pragma once
#include "data/MyWeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class ParticleSystem;
}

// A rocket: flies straight along its forward axis and explodes on contact or after
// `alllasttime` seconds, hitting every animal and prop within 30 units once.
class RPG_Bullet final : public engine::MonoBehaviour {
 public:
  static constexpr float kBlastRadius = 30.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Reflect(engine::Reflector& r) override;

  void setdata(const MyWeaponData& dat) { data = dat; }
  void boom();
  template <class T>
  [[nodiscard]] static T* GetParentAnm(engine::Transform* trans) {
    return trans ? trans->gameObject()->GetComponentInParent<T>() : nullptr;
  }

  float speed = 300;
  engine::Handle<engine::ParticleSystem> yan;
  engine::Handle<engine::ParticleSystem> bao;
  float lasttime = 0;
  float alllasttime = 5;
  MyWeaponData data;

 private:
  bool exploded_ = false;
};
