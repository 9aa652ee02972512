#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class PosedMeshRenderer;
class Transform;
}  // namespace engine

namespace content::weapons {

// Poses a first-person weapon rig from its animators every frame: the raise to the sight and the
// lowering ("Aim", "Back"), the recoil ("AimShoot"), the bolt or pump ("Reload 0"), the magazine
// change ("Reload"), the launcher's reload ("AimShoot2"), and the slide or bolt kick of the gun
// model's own "shoot".
class WeaponPoseDriver final : public engine::MonoBehaviour {
 public:
  enum class Kind { Pistol = 0, Rifle = 1, Pump = 2, Smg = 3, Launcher = 4 };

  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;
  // Poses now, as the frame would.
  void Apply();

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Animator> gunAnimator;
  engine::Handle<engine::Transform> gun;
  engine::Handle<engine::PosedMeshRenderer> model;
  Kind kind = Kind::Rifle;
  // Part indices (-1: none): the part that slides (bolt, pump, slide), the magazine (or the
  // launcher's warhead), the two arms.
  int mover = -1;
  int magazine = -1;
  int leftArm = -1;
  engine::Vector3 moverRest;
  engine::Vector3 magazineRest;
  engine::Vector3 leftArmRest;
  // How far the mover travels back (metres).
  float moverTravel = 0.06f;
  engine::Vector3 hipPosition{0.13f, -0.1f, 0.3f};
  engine::Vector3 hipEuler{-2.0f, -4.0f, 3.0f};
  engine::Vector3 aimPosition{0.0f, 0.0f, 0.2f};
  float kickBack = 0.05f;
  float kickPitch = 6.0f;
};

}  // namespace content::weapons
