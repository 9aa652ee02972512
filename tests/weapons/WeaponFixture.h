#pragma once
#include <string>
#include <vector>

#include "animals/AnimalFixture.h"
#include "battle/EventCenter.h"
#include "battle/GameObjectPool.h"
#include "content/weapons/WeaponRigs.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "weapons/BulletScript.h"
#include "weapons/CameraControl.h"
#include "weapons/WeaponScript.h"

// The flat battle ground of the animal tests with the real weapon rigs: the object pool, the
// overview camera the weapon is made under, and the weapon of a battle brought up and in control.
class WeaponTest : public AnimalTest {
 protected:
  void SetUp() override {
    AnimalTest::SetUp();
    engine::Screen::SetSize(1280, 720);
    content::weapons::RegisterWeaponPrefabs();
    engine::GameObject::Create("GameObjectPool")->AddComponent<GameObjectPool>();
    engine::GameObject* cam = engine::GameObject::Create("SceneCamera");
    cam->transform()->SetPosition(engine::Vector3(0, 2, -60));
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("weather", cam->transform());
    game->BindScene();
    game->cantMoveScreen = false;
    GameManager::bulletuse = 1;
    game->nowWeapon = nullptr;
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    AnimalTest::TearDown();
  }

  // Brings up weapon `id` as the battle does and waits until it has control.
  WeaponScript* BringUp(int id, int bullets = 10) {
    EXPECT_TRUE(game->InitPlayerController(id));
    Advance(1.2);
    game->SetBulletNumber(bullets);
    auto* w = dynamic_cast<WeaponScript*>(game->nowWeapon.Get());
    EXPECT_NE(w, nullptr);
    return w;
  }
  CameraControl* Look() const { return dynamic_cast<CameraControl*>(game->LookControl()); }

  void Aim(const engine::Vector3& at) {
    float yaw = 0, pitch = 0;
    std::string why;
    ASSERT_TRUE(Look()->LookAtPoint(at, yaw, pitch, why)) << why;
  }
  static engine::Vector2 Centre() { return engine::Vector2(640, 360); }
  void Press() { engine::Input::System()->PointerDown(Centre()); }
  void Release() { engine::Input::System()->PointerUp(Centre()); }
  // Presses, holds until the raise has played out, releases; returns after the release frame.
  void Shoot(float hold = 0.5f) {
    Press();
    Advance(hold);
    Release();
    Step();
  }
  // The same at a collider that may have wandered meanwhile: aims again just before the release.
  void ShootAt(engine::Collider* c, float hold = 0.5f) {
    Aim(c->bounds().center);
    Press();
    Advance(hold);
    Aim(c->bounds().center);
    Release();
    Step();
  }
  [[nodiscard]] static std::string State(const WeaponScript* w) {
    return w->animator->GetCurrentAnimatorStateInfo(0).name;
  }
  // Live bullets under the battle controller's "BulletPool".
  [[nodiscard]] int LiveBullets() const {
    int n = 0;
    engine::Transform* pool = game->transform()->Find("BulletPool");
    for (int i = 0; pool && i < pool->childCount(); ++i) n += pool->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  [[nodiscard]] int MadeBullets() const {
    engine::Transform* pool = game->transform()->Find("BulletPool");
    return pool ? pool->childCount() : 0;
  }
  static engine::Collider* Head(AnmBase* a) {
    return a->transform()->Find("head")->gameObject()->GetComponent<engine::Collider>();
  }
  static engine::Collider* Body(AnmBase* a) { return a->gameObject()->GetComponent<engine::Collider>(); }
  // A point high in the sky in front of the view, where nothing is hit.
  static engine::Vector3 Sky() { return engine::Vector3(0, 40, 100); }
};
