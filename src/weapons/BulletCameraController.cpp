/*
 * Plays the bullet close-up each time the object is enabled: OnEnable resets the bullet model and
 * camera to a fixed pose and starts short tweens from it, and OnDisable stops them. The pose is
 * not restored on disabling, since the next enabling sets it again.
 */
#include "weapons/BulletCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

using engine::Vector3;

void BulletCameraController::OnEnable() {
  // Shown in the frame bullet time begins, whose tweens still step on the full clock: the moves
  // start with the next frame so they run on the slowed one.
  const float delay = engine::Time::deltaTime();
  if (engine::ParticleSystem* ps = pas.Get()) ps->Play();
  engine::Transform* bullet = bulletObj.Get();
  engine::Transform* cam = CameraClone.Get();
  if (bullet) {
    bullet->SetLocalPosition(Vector3::zero());
    bullet->SetLocalRotation(engine::Quaternion::identity());
    // At a time scale of 0.01 these 0.02 seconds last about 2 real seconds.
    engine::LocalRotateTo(bullet, Vector3(0, 0, 100), 0.02f).SetDelay(delay);
  }
  if (cam) {
    cam->SetLocalRotation(engine::Quaternion::Euler(0, -10.6f, 0));
    cam->SetLocalPosition(Vector3(1, 0, -4));
    engine::LocalRotateTo(cam, Vector3(0, 0, -100), 0.02f).SetDelay(delay);
    if (auto* camera = cam->gameObject()->GetComponent<engine::Camera>()) {
      camera->fieldOfView = 60;
      engine::Handle<engine::Camera> target = camera;
      // Widens the view from the 60 set above to 80 in half the time of the turns. The lambdas
      // hold a handle, so a camera destroyed midway is skipped.
      engine::Tweens::To<float>(
          [target] { return target.Get() ? target->fieldOfView : 80.0f; },
          [target](float v) {
            if (engine::Camera* c = target.Get()) c->fieldOfView = v;
          },
          80.0f, 0.01f)
          .SetDelay(delay)
          .SetTarget(cam)
          .SetEase(engine::Ease::Linear);
    }
  }
}

void BulletCameraController::OnDisable() {
  if (engine::ParticleSystem* ps = pas.Get()) ps->Stop();
  if (engine::Transform* bullet = bulletObj.Get()) engine::Tweens::Kill(bullet);
  // The field-of-view tween has this transform as its target, so this kill ends it along with the
  // turn.
  if (engine::Transform* cam = CameraClone.Get()) engine::Tweens::Kill(cam);
}

void BulletCameraController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("pas", pas);
  r.Field("bulletObj", bulletObj);
  r.Field("CameraClone", CameraClone);
}
