/*
 * Drives one bullet from firing to impact. OnEnable takes the damage from the held weapon and
 * starts the self-hide timer; Active then sorts the struck object into miss, scenery, target or
 * other. A target gets a flight, in bullet time when sr is set, and HitedEffect applies damage,
 * sounds and the reaction of nearby animals. Hide ends the bullet's use, while OnDisable gives
 * back what the flight borrowed: the clock, the cameras' culling masks and the gun camera.
 */
#include "weapons/BulletScript.h"

#include <cmath>
#include <set>

#include "animals/AnmBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/IEnemyFlee.h"
#include "animals/IEnemyInfo.h"
#include "animals/IEnemyRunAttack.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "battle/PropBase.h"
#include "battle/WaveManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "services/AudioManager.h"
#include "services/AudioType.h"
#include "weapons/WeaponScript.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

WeaponScript* NowWeaponScript() {
  GameManager* gm = GameManager::Instance();
  return gm ? dynamic_cast<WeaponScript*>(gm->nowWeapon.Get()) : nullptr;
}

void ShowNumber(int number, const Vector3& at, bool critical) {
  if (engine::CombatText* text = engine::CombatText::Instance()) text->Show(number, at, critical);
}

}  // namespace

// The sounds play on the pool's source because the bullet is switched off at impact, which would
// cut off a source of its own. The source is shared, so a new clip replaces the one playing.
engine::AudioSource* BulletScript::PoolSource() {
  GameManager* gm = GameManager::Instance();
  Transform* pool = gm ? gm->transform()->Find("BulletPool") : nullptr;
  if (!pool) return nullptr;
  auto* source = pool->gameObject()->GetComponent<engine::AudioSource>();
  return source ? source : pool->gameObject()->AddComponent<engine::AudioSource>();
}

// Searches upwards, so a collider on a head or limb leads to the animal that owns it.
AnmBase* BulletScript::GetParentAnm(Transform* trans) {
  return trans ? trans->gameObject()->GetComponentInParent<AnmBase>() : nullptr;
}

void BulletScript::OnEnable() {
  // A WeaponScript supplies its own data; another weapon class goes through IPlayerWeapon. When
  // neither gives a value, Power keeps what it had.
  if (WeaponScript* weapon = NowWeaponScript()) {
    Power = static_cast<int>(weapon->mData.power);
  } else if (GameManager* gm = GameManager::Instance()) {
    if (auto* w = dynamic_cast<IPlayerWeapon*>(gm->nowWeapon.Get()); w && w->WeaponRow()) {
      Power = static_cast<int>(w->WeaponRow()->power);
    }
  }
  if (ShowSlowCamera && bulletObj.Get() && SlowCamera.Get()) {
    destroyAfter *= 4;
    bulletObj->SetLocalRotation(engine::Quaternion::identity());
    GameObject* copy = engine::Object::Instantiate(SlowCamera->gameObject(), bulletObj.Get(), false);
    copy->SetActive(true);
    CameraClone = copy->transform();
  }
  // A timer left from the previous use would hide the reused bullet too early.
  if (DestroyAfterCoruntine) StopCoroutine(DestroyAfterCoruntine);
  DestroyAfterCoruntine = StartCoroutine(DestroyAfter());
  mscore = 0;
  GameObject* gunCam = GameObject::Find("GunCamera");
  _gunCamera = gunCam ? gunCam->GetComponent<engine::Camera>() : nullptr;
  if (WeaponScript* weapon = NowWeaponScript()) weapon->ShootEnd();
}

engine::Routine BulletScript::DestroyAfter() {
  // The wait runs on game time: 5 seconds at a scale of 0.01 would take 500 real seconds, so
  // bullet time relies on the flight's end to hide the bullet.
  co_await engine::WaitForSeconds(destroyAfter);
  Hide();
}

void BulletScript::Hide() {
  if (GameObjectPool* pool = GameObjectPool::Instance()) {
    pool->CloseGameObjectImmediately(gameObject());
  } else {
    gameObject()->SetActive(false);
  }
}

void BulletScript::EndTimeAndSlowCamera() {
  engine::Time::SetTimeScale(1);
  if (Transform* slow = SlowCamera.Get()) slow->gameObject()->SetActive(false);
}

void BulletScript::FindHitFx() {
  // The search repeats until it succeeds; then the same effect object is reused. If there is none,
  // hitfx stays null.
  if (hitfx.Get()) return;
  GameObject* light = GameObject::Find("ShowModelLight");
  if (light && light->transform()->childCount() > 0) hitfx = light->transform()->GetChild(0)->gameObject();
}

void BulletScript::FlashHitFx(const Vector3& pos) {
  FindHitFx();
  GameObject* fx = hitfx.Get();
  if (!fx) return;
  fx->transform()->SetPosition(pos);
  if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) {
    // Clearing first makes a flash still running from the last hit start over at the new place.
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Play();
  }
}

void BulletScript::Active(const Vector3& pos, engine::Collider* collider, bool sr, float influenceLength,
                          Transform* guntrans) {
  // An unfinished flight from an earlier use would otherwise complete later and hit its old
  // target.
  engine::Tweens::Kill(transform());
  for (auto* trail : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();

  // Runs before the collider is examined, so a miss startles animals near pos as well. The set
  // gives one BeShock per animal even when several of its colliders are in range.
  std::set<AnmBase*> startled;
  for (engine::Collider* c : engine::Physics::OverlapSphere(pos, kStartleRadius, engine::Physics::DefaultRaycastLayers)) {
    AnmBase* anm = GetParentAnm(c->transform());
    if (anm && startled.insert(anm).second) anm->BeShock();
  }

  if (!collider) {
    // A miss leaves the bullet active; the timer from OnEnable hides it later.
    EndTimeAndSlowCamera();
    return;
  }
  GameObject* target = collider->gameObject();
  if (target->CompareTag("sceneobj") || target->CompareTag("rock")) {
    if (GameObject* dust = hitpar.Get()) {
      GameObject* fx = engine::Object::Instantiate(dust, pos, engine::Quaternion::Euler(-90, 90, 0));
      fx->SetActive(true);
      engine::Object::Destroy(fx, 5);
    }
    EndTimeAndSlowCamera();
    if (engine::AudioSource* source = PoolSource()) {
      source->clip = groundshot;
      source->Play();
    }
    Hide();
    // Works after Hide because the flash belongs to a scene object and not to the bullet.
    FlashHitFx(pos);
    return;
  }
  const bool isTarget = target->name() == "head" || target->CompareTag("Enemy") || target->CompareTag("Bird") ||
                        target->CompareTag("Prop");
  if (!isTarget) {
    EndTimeAndSlowCamera();
    Hide();
    return;
  }

  if (engine::Camera* gun = _gunCamera.Get()) gun->SetEnabled(false);
  engine::Handle<engine::Collider> held = collider;
  if (sr) {
    BulletTime();
  } else {
    HitedEffect(held, influenceLength);
  }

  float yawDeg = 0;
  if (GameObject* cam = GameObject::Find("SceneCamera"); cam && cam->transform()->childCount() > 0) {
    // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270. The
    // sine and cosine below then put the start 5 units from guntrans along that heading, so a yaw
    // of 90 starts 5 units towards positive X.
    yawDeg = std::fmod(cam->transform()->GetChild(0)->eulerAngles().y + 360.0f, 360.0f);
  }
  const float yaw = yawDeg / 180.0f * engine::Mathf::PI;
  if (guntrans) {
    transform()->SetPosition(guntrans->position() + Vector3::right() * std::sin(yaw) * 5.0f +
                             Vector3::forward() * std::cos(yaw) * 5.0f);
  }
  targetpos = pos;
  transform()->LookAt(pos);
  // One game second covers 20000 units: 100 units take 0.005 seconds, or half a second of real
  // time at a scale of 0.01.
  const float seconds = Vector3::Distance(transform()->localPosition(), pos) / 20.0f * 0.001f;
  // The tweens of this frame still run on its full step (the clock read before bullet time
  // began): the flight starts with the next frame, so it runs on the slowed clock.
  engine::LocalMoveTo(transform(), pos, seconds)
      .SetDelay(engine::Time::deltaTime())
      .SetEase(engine::Ease::Linear)
      .OnComplete([self = engine::Handle<BulletScript>(this), held, influenceLength, sr] {
        BulletScript* b = self.Get();
        if (!b) return;
        if (!held.Get()) {
          // The target went during the flight: end bullet time now instead of letting the
          // self-hide wait run at a hundredth of real speed.
          if (sr && b->gameObject()->activeSelf()) b->Hide();
          return;
        }
        b->HitedEffect(held, influenceLength);
      });
}

// Blanks the cameras below the main camera's first child and slows the clock. OnDisable must run
// before this is called again, because a second pass would save the zeroed masks as the originals.
void BulletScript::BulletTime() {
  GameObject* main = nullptr;
  if (engine::Camera* gun = _gunCamera.Get(); gun && gun->CompareTag("MainCamera")) main = gun->gameObject();
  if (!main) main = GameObject::FindWithTag("MainCamera");
  cms.clear();
  cmsCullingMasks.clear();
  if (main && main->transform()->childCount() > 0) {
    for (auto* cam : main->transform()->GetChild(0)->gameObject()->GetComponentsInChildren<engine::Camera>(false)) {
      if (!cam->isActiveAndEnabled()) continue;
      cms.emplace_back(cam);
      cmsCullingMasks.push_back(cam->cullingMask);
      cam->cullingMask = 0;
    }
  }
  if (engine::AudioSource* source = PoolSource()) {
    source->clip = bulletfly;
    source->Play();
  }
  engine::Time::SetTimeScale(kBulletTimeScale);
  if (Transform* slow = SlowCamera.Get()) slow->gameObject()->SetActive(true);
}

void BulletScript::HitedEffect(engine::Handle<engine::Collider> held, float influenceLength) {
  engine::Collider* collider = held.Get();
  if (!collider) return;
  if (auto* own = gameObject()->GetComponent<engine::AudioSource>()) own->Stop();
  engine::AudioSource* shared = PoolSource();
  AudioManager* audio = AudioManager::Instance();
  GameObject* target = collider->gameObject();
  const Vector3 at = collider->transform()->position() - Vector3(0, 0.25f, 0);
  AnmBase* hitAnimal = nullptr;
  int power = Power;

  // The checks from here down are not exclusive. With Power 40, a head under a GroundAniBase2
  // takes 80 here; a head without one carries the doubled 80 into the tag checks, so one tagged
  // Bird passes 80 to its bird's Attacked.
  if (target->name() == "head") {
    ShowNumber(power * 2, at, true);
    if (auto* animal = target->GetComponentInParent<GroundAniBase2>()) {
      hitAnimal = animal;
      if (audio) audio->PlaySound(AudioType::爆头, 1);
      if (animal->Attacked(static_cast<float>(power * 2))) {
        if (audio) audio->PlaySound(AudioType::打死爆金币, 1);
        if (GameObject* death = siwangtexiao.Get()) {
          GameObject* fx = engine::Object::Instantiate(death, collider->transform()->position(), engine::Quaternion::identity());
          fx->SetActive(true);
          engine::Object::Destroy(fx, 5);
        }
      }
      if (shared) shared->clip = normalshot;
      CreateTeXiao();
    } else {
      power *= 2;
    }
  }
  // The handle is read again before each tag check because the damage above may have destroyed the
  // target.
  if (held.Get() && target->CompareTag("Enemy")) {
    if (shared) shared->clip = normalshot;
    ShowNumber(power, at, false);
    if (auto* animal = target->GetComponent<GroundAniBase2>()) {
      hitAnimal = animal;
      animal->Attacked(static_cast<float>(power));
    }
    CreateTeXiao();
  }
  if (held.Get() && target->CompareTag("Bird")) {
    if (shared) shared->clip = normalshot;
    ShowNumber(power, at, false);
    if (auto* bird = target->GetComponentInParent<GroundAniBirdBase>()) {
      hitAnimal = bird;
      bird->Attacked(static_cast<float>(power));
    }
    CreateTeXiao();
  }
  if (held.Get() && target->CompareTag("Prop")) {
    if (auto* prop = target->GetComponentInParent<PropBase>()) prop->Behit();
  }
  if (shared) shared->Play();

  // Animals within influenceLength of the struck one react; a prop hit leaves hitAnimal null and
  // disturbs nobody here.
  if (hitAnimal) {
    const Vector3 centre = hitAnimal->transform()->position();
    if (WaveManager* wave = WaveManager::instance()) {
      for (Transform* other : wave->GetAllEnemy()) {
        if (!other || other == hitAnimal->transform()) continue;
        if (Vector3::Distance(other->position(), centre) > influenceLength) continue;
        GameObject* go = other->gameObject();
        auto* info = go->GetComponent<IEnemyInfo>();
        if (!info || info->state() == AnimalState::die) continue;
        // A ratio of 50 attacks and 49 flees. An animal at 50 or more without IEnemyRunAttack does
        // nothing, since it does not fall through to fleeing.
        if (info->attackRatio() >= 50) {
          if (auto* run = go->GetComponent<IEnemyRunAttack>()) run->EnemyRunAttack();
        } else if (auto* flee = go->GetComponent<IEnemyFlee>()) {
          flee->EnemyFlee();
        }
      }
    }
  }
  Hide();
}

// Puts a hit effect at the bullet's current pose, at three times the template's size. The copy has
// no tie to the bullet, so it outlasts Hide and is removed after 1.5 seconds.
void BulletScript::CreateTeXiao() {
  GameObject* templ = engine::Resources::LoadPrefab("被打中");
  if (!templ) return;
  GameObject* fx = engine::Object::Instantiate(templ, transform()->position(), transform()->rotation());
  fx->transform()->SetLocalScale(fx->transform()->localScale() * 3.0f);
  fx->SetActive(true);
  texiao = fx;
  engine::Object::Destroy(fx, 1.5f);
}

void BulletScript::OnDisable() {
  for (size_t i = 0; i < cms.size(); ++i) {
    // A camera may have gone since, and both lists are also exposed through Reflect, so the
    // lengths are checked too.
    if (engine::Camera* cam = cms[i].Get(); cam && i < cmsCullingMasks.size()) cam->cullingMask = cmsCullingMasks[i];
  }
  cmsCullingMasks.clear();
  cms.clear();
  if (ShowSlowCamera) {
    if (Transform* model = transform()->Find("子弹")) model->gameObject()->SetActive(false);
  }
  engine::Time::SetTimeScale(1);
  if (engine::Camera* gun = _gunCamera.Get()) gun->SetEnabled(true);
}

void BulletScript::Close() {
  // The tween is stopped first so that its completion cannot strike after the bullet is closed.
  engine::Tweens::Kill(transform());
  // Set here as well because an already inactive bullet gets no OnDisable from Hide.
  engine::Time::SetTimeScale(1);
  Hide();
  if (engine::AudioSource* source = PoolSource()) source->Stop();
  FindHitFx();
  if (GameObject* fx = hitfx.Get()) {
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Stop();
  }
}

void BulletScript::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("destroyAfter", destroyAfter);
  r.Field("destroyOnImpact", destroyOnImpact);
  r.Field("minDestroyTime", minDestroyTime);
  r.Field("maxDestroyTime", maxDestroyTime);
  r.Field("bloodImpactPrefabs", bloodImpactPrefabs);
  r.Field("metalImpactPrefabs", metalImpactPrefabs);
  r.Field("dirtImpactPrefabs", dirtImpactPrefabs);
  r.Field("concreteImpactPrefabs", concreteImpactPrefabs);
  r.Field("DestroyableObjects", DestroyableObjects);
  // The routine is exposed as its numeric id, refreshed just before the field is visited; nothing
  // here turns an id back into a running routine.
  destroyAfterId_ = static_cast<int64_t>(DestroyAfterCoruntine.id());
  r.Field("DestroyAfterCoruntine", destroyAfterId_);
  r.Field("Power", Power);
  r.Field("mscore", mscore);
  r.Field("layer", layer);
  r.Field("ShowSlowCamera", ShowSlowCamera);
  r.Field("SlowCamera", SlowCamera);
  r.Field("CameraClone", CameraClone);
  r.Field("bulletObj", bulletObj);
  r.Field("_gunCamera", _gunCamera);
  r.Field("siwangtexiao", siwangtexiao);
  r.Field("hitpar", hitpar);
  r.Field("cmsCullingMasks", cmsCullingMasks);
  r.Field("cms", cms);
  r.Field("targetpos", targetpos);
  r.Field("maxDelta", maxDelta);
  r.Field("normalshot", normalshot);
  r.Field("groundshot", groundshot);
  r.Field("bulletfly", bulletfly);
  r.Field("hitfx", hitfx);
  r.Field("texiao", texiao);
}
