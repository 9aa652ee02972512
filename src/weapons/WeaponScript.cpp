/*
 * Drives the player's weapon: it casts the aiming ray, shows what the ray hit, raises or lowers
 * the scope and fires when the button is let go. Update enters through FrameStep, where
 * CastAndTarget fills ray, hit and hitCollider_; bullets spawned later take their aim from these.
 * The animator's state gates the flow, since reloading, aiming and shooting are told apart by
 * state name. The ammunition count lives in GameManager. Bursts and shotgun volleys continue as
 * coroutines after the frame that started them.
 */
#include "weapons/WeaponScript.h"

#include <cmath>

#include "animals/IEnemyState.h"
#include "animals/IShowBloodUI.h"
#include "animals/IShowEnemyInfo.h"
#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "data/MyData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "services/AudioType.h"
#include "ui/BattlePanel.h"
#include "weapons/BulletScript.h"
#include "weapons/EWeaponName.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

void SetRect(engine::Component* c, float x, float y) {
  if (!c) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) rt->SetAnchoredPosition(engine::Vector2(x, y));
}

// Splits at line feeds.
std::vector<std::string> Lines(const std::string& text) {
  // The result holds at least one entry: an empty text gives one empty string, and a trailing line
  // feed adds an empty last entry.
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

void WeaponScript::Awake() {
  animator = gameObject()->GetComponent<engine::Animator>();
  // Animation events of the weapon model reach these by name.
  RegisterMessageHandler("PlayWeaponAudioSource", [this](const std::string& arg) {
    int num = 0;
    if (!engine::TryParseInt(arg, num)) num = 0;
    PlayWeaponAudioSource(num);
  });
  RegisterMessageHandler("SetSRCameraFOV", [this](const std::string&) { SetSRCameraFOV(); });
  RegisterMessageHandler("Reload", [this](const std::string&) { Reload(); });
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (auto* now = dynamic_cast<IPlayerWeapon*>(gm->nowWeapon.Get()); now && now->WeaponRow()) {
    BulletNum = now->WeaponRow()->bulletCount;
    EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, gm->BulletNumber(), BulletNum);
    engine::Log::Error("GameManager. else if{}", BulletNum);
  }
  gm->cantMoveScreen = false;
}

void WeaponScript::Start() {
  InitData();
  // Sway offsets are added to this resting position, so it must be read before the first Sway
  // moves the transform.
  initialSwayPosition = transform()->localPosition();
}

void WeaponScript::InitData() {
  // Runs from SetWeaponData and again from Start. An unknown type name leaves weaponType as it
  // was, and is logged only when a row was supplied.
  if (auto parsed = ParseWeaponType(mData.Type)) {
    weaponType = *parsed;
  } else if (hasData_) {
    engine::Log::Error("Weapon {}: \"{}\" is not a weapon type", id, mData.Type);
  }
}

void WeaponScript::SetWeaponData(int weaponId, const MyWeaponData* row) {
  id = weaponId;
  hasData_ = row != nullptr;
  // The row is copied, so the caller's pointer is not kept. A null row resets mData to its
  // defaults but leaves weaponType alone.
  mData = row ? *row : MyWeaponData{};
  if (row) InitData();
}

Transform* WeaponScript::GunCamera() const {
  engine::Camera* cam = gunCamera.Get();
  return cam ? cam->transform() : nullptr;
}

void WeaponScript::OnEnable() { ClearDisplay(true); }
void WeaponScript::OnDisable() { ClearDisplay(false); }

// OnEnable passes true, so a standard exception raised while blanking the panel is dropped there;
// OnDisable passes false and lets it through.
void WeaponScript::ClearDisplay(bool swallow) {
  BattlePanel* panel = BattlePanel::instance();
  if (!panel) return;
  try {
    if (auto* t = panel->target_describe_txt.Get()) t->SetText("");
    engine::Text* bullet = panel->Texr_Bullet.Get();
    if (bullet) bullet->SetText("");
    if (auto* danger = panel->Obj_Danger.Get()) danger->SetActive(false);
    if (bullet && bullet->transform()->parent()) {
      if (auto* img = bullet->transform()->parent()->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(false);
    }
    if (auto* icon = panel->target_describe_icon.Get()) icon->SetEnabled(false);
  } catch (const std::exception& e) {
    if (!swallow) throw;
  }
}

void WeaponScript::SetSRCameraFOV() {
  if (engine::Camera* cam = SRCamera.Get()) cam->fieldOfView = 54;
}

bool WeaponScript::InState(const char* name) const {
  engine::Animator* a = animator.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

bool WeaponScript::InBattle() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->gameState == GameState::Battle;
}

// Tests the handle, not hit.collider, so a collider that has gone since the cast counts as a miss.
Vector3 WeaponScript::AimPoint() const {
  if (hitCollider_.Get()) return hit.point;
  return ray.direction * kMissDistance;
}

engine::Collider* WeaponScript::HitCollider() const { return hitCollider_.Get(); }

Transform* WeaponScript::BulletPool() const {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->transform()->Find("BulletPool") : nullptr;
}

void WeaponScript::Update() {
  FrameStep();
  if (weaponSway) Sway();
}

// blockedByState clears the target display without stopping the cast, so AimPoint stays current
// during a shot. isReloading still has the previous frame's value here, because FrameStep calls
// AnimationCheck afterwards.
void WeaponScript::CastAndTarget(bool blockedByState) {
  engine::Camera* gun = gunCamera.Get();
  if (!gun) return;
  if (weaponType == WeaponType::SR) {
    ray = gun->ScreenPointToRay(Vector3(static_cast<float>(engine::Screen::width() / 2),
                                        static_cast<float>(engine::Screen::height() / 2), 0));
  } else {
    // Other types aim where the red dot appears: the gun camera projects its world position to a
    // pixel, and the scope camera, or the gun camera if there is none, casts through that pixel.
    // Without a red dot the pixel is (0, 0).
    const Vector3 p = redpoint.Get() ? gun->WorldToScreenPoint(redpoint->position()) : Vector3::zero();
    engine::Camera* scope = SRCamera.Get() ? SRCamera.Get() : gun;
    ray = scope->ScreenPointToRay(Vector3(p.x, p.y, 0));
  }
  // Cleared first so that a miss cannot leave the previous frame's collider behind.
  hit = engine::RaycastHit{};
  engine::Physics::Raycast(ray, hit, kRayLength);
  hitCollider_ = hit.collider;
  if (hit.collider && !isReloading && !blockedByState && InBattle()) {
    OnTargeted(hit);
  } else {
    OnDistargeted();
  }
}

void WeaponScript::SetScope(bool wanted, int extraMask) {
  engine::Camera* gun = gunCamera.Get();
  if (engine::Camera* sr = SRCamera.Get()) sr->gameObject()->SetActive(wanted);
  if (engine::Canvas* canvas = _canvas.Get()) canvas->gameObject()->SetActive(wanted);
  const float dt = engine::Time::deltaTime();
  if (gun) {
    if (wanted) {
      // 32 is the bit of layer 5 and 1 the bit of layer 0. Raising the scope shows the first and
      // hides the second: a mask of 1 becomes (1 | 32) & ~1 = 32, and lowering turns 32 back into
      // 1.
      gun->cullingMask = (gun->cullingMask | 32) & ~1 & ~extraMask;
      // Closes a share of the remaining gap each frame: at fovSpeed 15 and a 0.02 s frame the
      // share is 0.3, so 40 on the way to 30 becomes 37.
      if (aimFOVLerp) gun->fieldOfView = engine::Mathf::Lerp(gun->fieldOfView, aimFOV, fovSpeed * dt);
    } else {
      gun->cullingMask = ((gun->cullingMask | 1) & ~32) | extraMask;
      if (aimFOVLerp && !isAutoFireing) gun->fieldOfView = engine::Mathf::Lerp(gun->fieldOfView, defaultFov, fovSpeed * dt);
    }
  }
  isAiming = wanted;
  if (engine::Animator* a = animator.Get()) a->SetBool("Aim", wanted);
}

// Reads the time of whatever state the animator is in, so callers first check that it is "Aim".
bool WeaponScript::ReleaseCharge() {
  engine::Animator* a = animator.Get();
  GameManager* gm = GameManager::Instance();
  if (!a || !gm) return false;
  const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // Released before the raise animation ended: "Back" starts at the mirrored time, so t = 0.3
  // starts it at 0.7, and no ammunition is spent.
  if (t < 1) {
    a->Play("Back", 0, 1 - t);
    return false;
  }
  if (gm->BulletNumber() < 1) {
    a->SetBool("Aim", false);
    return false;
  }
  if (!gm->InfinitiAmmo) gm->SetBulletNumber(gm->BulletNumber() - GameManager::bulletuse);
  return true;
}

void WeaponScript::BroadcastBulletText() {
  BulletNum = mData.bulletCount;
  if (GameManager* gm = GameManager::Instance()) {
    EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, gm->BulletNumber(), mData.bulletCount);
  }
}

void WeaponScript::FrameStep() {
  // Runs before the guard so that the target display goes on updating while cantMoveScreen is set.
  CastAndTarget(InState("AimShoot"));
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->cantMoveScreen) return;
  AnimationCheck();
  const bool wanted = engine::Input::GetMouseButton(0) && !isReloading && !InState("AimShoot") && InBattle();
  SetScope(wanted, 0);
  if (!engine::Input::GetMouseButtonUp(0)) return;
  // InState reads the animator's current state, not the Aim flag SetScope has just written. It
  // must come first, because ReleaseCharge spends ammunition.
  if (InState("Aim") && ReleaseCharge()) {
    // ReleaseCharge has charged once, whatever the type: a burst or a full shotgun volley costs
    // the same as a single shot.
    switch (weaponType) {
      case WeaponType::Pistol:
      case WeaponType::SR: {
        if (engine::Animator* a = animator.Get()) a->Play("AimShoot", 0);
        if (engine::ParticleSystem* ps = fireParticle.Get()) ps->Play();
        Transform* gun = GunCamera();
        if (gun) SpawnBullet(GetPosition(gun, AimPoint()), gun->rotation(), weaponType == WeaponType::SR);
        break;
      }
      case WeaponType::ShotGun:
        if (engine::Animator* a = animator.Get()) a->Play("AimShoot", 0);
        if (engine::ParticleSystem* ps = fireParticle.Get()) ps->Play();
        StartCoroutine(ShotGunFire());
        break;
      case WeaponType::SMG: StartCoroutine(AutoFire(autoFireNum)); break;
    }
  }
  BroadcastBulletText();
}

// Needs the pool, the template and the gun camera, and spawns nothing if one is missing. Aim point
// and collider are read at the call, so later bullets of a burst or volley follow the current
// cross-hair.
void WeaponScript::SpawnBullet(const Vector3& pos, const engine::Quaternion& rot, bool sr) {
  GameObjectPool* pool = GameObjectPool::Instance();
  GameObject* templ = item_bullet.Get();
  Transform* gun = GunCamera();
  if (!pool || !templ || !gun) return;
  GameObject* b = pool->CreateObject(templ, pos, rot);
  if (!b) return;
  if (Transform* parent = BulletPool()) b->transform()->SetParent(parent, true);
  const MyWeaponData* row = MyData::GetMyWeaponDataByID(id);
  const float influence = row ? row->influenceLength : mData.influenceLength;
  if (auto* bullet = b->GetComponent<BulletScript>()) bullet->Active(AimPoint(), HitCollider(), sr, influence, gun);
}

engine::Routine WeaponScript::AutoFire(int Count) {
  // SetScope does not widen the view again while this is set. The wait follows the last shot too,
  // so three shots hold it for about 3 * 0.06 = 0.18 s.
  isAutoFireing = true;
  for (int i = 0; i < Count; ++i) {
    engine::Log::Info("Shoot");
    if (engine::Animator* a = animator.Get()) a->Play("AimShoot", 0, 0);
    if (engine::ParticleSystem* ps = fireParticle.Get()) ps->Play();
    if (Transform* gun = GunCamera()) SpawnBullet(GetPosition(gun, AimPoint()), gun->rotation(), false);
    co_await engine::WaitForSeconds(kBurstInterval);
  }
  isAutoFireing = false;
}

Vector3 WeaponScript::GetPosition(Transform* guntrans, const Vector3& pos) const {
  float yawDeg = 0;
  if (GameObject* cam = GameObject::Find("SceneCamera"); cam && cam->transform()->childCount() > 0) {
    yawDeg = std::fmod(cam->transform()->GetChild(0)->eulerAngles().y + 360.0f, 360.0f);
  }
  const float yaw = yawDeg / 180.0f * engine::Mathf::PI;
  // A heading on the ground plane: yaw 0 gives 5 units along world forward, yaw 90 gives 5 along
  // world right. Without a SceneCamera child the heading is 0.
  const Vector3 p = guntrans->position() + Vector3::right() * std::sin(yaw) * 5.0f + Vector3::forward() * std::cos(yaw) * 5.0f;
  return p + (p - pos).normalized() * 5.0f;
}

engine::Routine WeaponScript::ShotGunFire() {
  // One pellet per frame, so a list of six takes six frames. An empty slot fires nothing but still
  // uses up its frame.
  for (size_t i = 0; i < shotGunBulletPosList.size(); ++i) {
    Transform* spawn = shotGunBulletPosList[i].Get();
    if (spawn) {
      // The first pellet keeps its spawn point's own rotation; the others get a fresh random pitch
      // and yaw, between -2 and 2 degrees by default.
      if (i > 0) {
        const float lo = bulletSpawnPointMinRotation, hi = bulletSpawnPointMaxRotation;
        spawn->SetLocalRotation(engine::Quaternion::Euler(engine::Random::Range(lo, hi), engine::Random::Range(lo, hi), 0));
      }
      SpawnBullet(spawn->position(), spawn->rotation(), false);
    }
    co_await engine::NextFrame();
  }
}

// Derived anew from the animator on each call, so Reload only has to start the animation.
void WeaponScript::AnimationCheck() { isReloading = InState("Reload") || InState("Reload 0"); }

void WeaponScript::Reload() {
  if (engine::Animator* a = animator.Get()) a->Play("Reload", 0, 0);
}

void WeaponScript::PlayWeaponAudioSource(int _num) { PlayWeaponFireAudio(_num); }

void WeaponScript::PlayWeaponFireAudio(int _num) {
  GameManager* gm = GameManager::Instance();
  // The sound follows the weapon GameManager holds, falling back to this object's id when that is
  // not an IPlayerWeapon.
  auto* now = gm ? dynamic_cast<IPlayerWeapon*>(gm->nowWeapon.Get()) : nullptr;
  const int weaponId = now ? now->WeaponId() : id;
  const std::string name = WeaponSoundName(weaponId, _num);
  const auto type = AudioTypeFromName(name);
  if (!type) {
    engine::Log::Error("Weapon {} has no sound \"{}\"", weaponId, name);
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(*type, 1);
}

void WeaponScript::ShootEnd() {
  if (engine::Animator* a = GunAnimator.Get()) a->SetTrigger("shoot");
}

// Looks for the enemy's interfaces on the collider's own object first, then on its ancestors.
// lasthitc and lastestate remember the result, so that OnDistargeted can close the right blood
// display later.
void WeaponScript::OnTargeted(const engine::RaycastHit& target) {
  engine::Collider* c = target.collider;
  if (!c) {
    OnDistargeted();
    return;
  }
  GameObject* go = c->gameObject();
  IShowEnemyInfo* info = go->GetComponent<IShowEnemyInfo>();
  IShowBloodUI* blood = go->GetComponent<IShowBloodUI>();
  IEnemyState* state = go->GetComponentInParent<IEnemyState>();
  if (!info) {
    Transform* t = go->transform()->parent();
    // The nearest ancestor with IShowEnemyInfo supplies all three pointers, even if its blood or
    // state is null, so they describe the same object. The climb ends at the root or after 1000
    // levels.
    for (int level = 0; t && level < 1000; ++level, t = t->parent()) {
      if (auto* found = t->gameObject()->GetComponent<IShowEnemyInfo>()) {
        info = found;
        blood = t->gameObject()->GetComponent<IShowBloodUI>();
        state = t->gameObject()->GetComponent<IEnemyState>();
        break;
      }
    }
  }
  GameManager* gm = GameManager::Instance();
  if (!info) {
    OnDistargeted();
  } else if (BattlePanel* panel = BattlePanel::instance()) {
    const std::vector<std::string> lines = Lines(info->GetInfo());
    const std::string line1 = lines.empty() ? std::string() : lines[0];
    const std::string line2 = lines.size() > 1 ? lines[1] : std::string();
    engine::Text* describe = panel->target_describe_txt.Get();
    // The panel is redrawn only when the second line differs from the text shown, so a target held
    // in view does not repeat the layout, danger mark and log each frame.
    if (describe && line2 != describe->text()) {
      describe->SetText(line2);
      engine::Text* bullet = panel->Texr_Bullet.Get();
      if (bullet) {
        bullet->SetText(line1);
        if (Transform* parent = bullet->transform()->parent()) {
          if (auto* img = parent->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(true);
        }
      }
      if (auto* icon = panel->target_describe_icon.Get()) icon->SetEnabled(true);
      if (weaponType == WeaponType::SR) {
        SRPos();
      } else {
        ShotGunPos();
      }
      const int ratio = info->GetEnemyAttackRatio();
      if (auto* danger = panel->Obj_Danger.Get()) danger->SetActive(ratio > 50);
      engine::Log::Info("危险度：{}", ratio);
    }
  }
  if (blood) {
    blood->OpenUI();
    if (gm) gm->SetTargetEnemyInfo(dynamic_cast<engine::Component*>(info));
    auto* bloodComponent = dynamic_cast<engine::Component*>(blood);
    // On a change of target OnDistargeted closes the old blood display, but also empties the panel
    // and GameManager's target. The target is set again at once; the texts return on a later
    // frame, when the comparison above finds them blank.
    if (bloodComponent != lasthitc.Get()) {
      if (lasthitc.Get()) OnDistargeted();
      if (gm) gm->SetTargetEnemyInfo(dynamic_cast<engine::Component*>(info));
    }
    lasthitc = bloodComponent;
    lastestate = dynamic_cast<engine::Component*>(state);
  } else {
    OnDistargeted();
  }
}

// Also runs on each frame without a target. Clearing both handles at the end keeps CloseUI from
// being called again for the same target.
void WeaponScript::OnDistargeted() {
  if (GameManager* gm = GameManager::Instance()) gm->SetTargetEnemyInfo(nullptr);
  if (BattlePanel* panel = BattlePanel::instance()) {
    if (auto* t = panel->target_describe_txt.Get()) t->SetText("");
    engine::Text* bullet = panel->Texr_Bullet.Get();
    if (bullet) bullet->SetText("");
    if (auto* danger = panel->Obj_Danger.Get()) danger->SetActive(false);
    if (bullet && bullet->transform()->parent()) {
      if (auto* img = bullet->transform()->parent()->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(false);
    }
    if (auto* icon = panel->target_describe_icon.Get()) icon->SetEnabled(false);
  }
  if (auto* blood = dynamic_cast<IShowBloodUI*>(lasthitc.Get())) {
    auto* state = dynamic_cast<IEnemyState*>(lastestate.Get());
    // An animal in the runtoattack state keeps its blood display open when the cross-hair leaves
    // it.
    if (!(state && state->CurrentState() == AnimalState::runtoattack)) blood->CloseUI();
  }
  lasthitc = nullptr;
  lastestate = nullptr;
}

void WeaponScript::SRPos() {
  BattlePanel* panel = BattlePanel::instance();
  if (!panel) return;
  // ShotGunPos places the same three elements 150 units higher, for the types other than SR.
  SetRect(panel->target_describe_txt.Get(), 20, -135);
  SetRect(panel->target_describe_icon.Get(), -20, -135);
  if (engine::Text* b = panel->Texr_Bullet.Get(); b && b->transform()->parent()) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(b->transform()->parent())) rt->SetAnchoredPosition(engine::Vector2(0, -70));
  }
}

void WeaponScript::ShotGunPos() {
  BattlePanel* panel = BattlePanel::instance();
  if (!panel) return;
  SetRect(panel->target_describe_txt.Get(), 20, 15);
  SetRect(panel->target_describe_icon.Get(), -20, 15);
  if (engine::Text* b = panel->Texr_Bullet.Get(); b && b->transform()->parent()) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(b->transform()->parent())) rt->SetAnchoredPosition(engine::Vector2(0, 80));
  }
}

void WeaponScript::Sway() {
  // Negated so that the weapon moves against the mouse. With the defaults an axis value of 5 gives
  // -0.1, clamped to -0.06.
  const float x = engine::Mathf::Clamp(-engine::Input::GetAxis("Mouse X") * swayAmount, -maxSwayAmount, maxSwayAmount);
  const float y = engine::Mathf::Clamp(-engine::Input::GetAxis("Mouse Y") * swayAmount, -maxSwayAmount, maxSwayAmount);
  // The offset is added to the resting position, not the current one, so a still mouse brings the
  // weapon back to rest.
  const Vector3 target = Vector3(x, y, 0) + initialSwayPosition;
  transform()->SetLocalPosition(Vector3::Lerp(transform()->localPosition(), target, engine::Time::deltaTime() * swaySmoothValue));
}

// The strings are the names the fields are reflected under, so changing one changes that key. The
// collider goes through the handle hitCollider_, not the raw pointer in hit.
void WeaponScript::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("id", id);
  r.Field("animator", animator);
  r.Field("weaponType", weaponType);
  r.Field("isAiming", isAiming);
  r.Field("isReloading", isReloading);
  r.Field("gunCamera", gunCamera);
  r.Field("SRCamera", SRCamera);
  r.Field("maincamera", maincamera);
  r.Field("GunAnimator", GunAnimator);
  r.Field("_canvas", _canvas);
  r.Field("mData.id", mData.id);
  r.Field("mData.name", mData.name);
  r.Field("mData.bulletCount", mData.bulletCount);
  r.Field("mData.power", mData.power);
  r.Field("mData.money", mData.money);
  r.Field("mData.Type", mData.Type);
  r.Field("mData.influenceLength", mData.influenceLength);
  r.Field("mData.prefab_name", mData.prefab_name);
  r.Field("fovSpeed", fovSpeed);
  r.Field("defaultFov", defaultFov);
  r.Field("aimFOVLerp", aimFOVLerp);
  r.Field("aimFOV", aimFOV);
  r.Field("weaponSway", weaponSway);
  r.Field("fireParticle", fireParticle);
  r.Field("swayAmount", swayAmount);
  r.Field("maxSwayAmount", maxSwayAmount);
  r.Field("swaySmoothValue", swaySmoothValue);
  r.Field("initialSwayPosition", initialSwayPosition);
  r.Field("autoFire", autoFire);
  r.Field("autoFireNum", autoFireNum);
  r.Field("isAutoFireing", isAutoFireing);
  r.Field("item_bullet", item_bullet);
  r.Field("bulletSpawnPoint", bulletSpawnPoint);
  r.Field("bulletForce", bulletForce);
  r.Field("shotGunBulletPosList", shotGunBulletPosList);
  r.Field("bulletSpawnPointMinRotation", bulletSpawnPointMinRotation);
  r.Field("bulletSpawnPointMaxRotation", bulletSpawnPointMaxRotation);
  r.Field("ray.origin", ray.origin);
  r.Field("ray.direction", ray.direction);
  r.Field("hit.point", hit.point);
  r.Field("hit.distance", hit.distance);
  r.Field("hit.collider", hitCollider_);
  r.Field("BulletNum", BulletNum);
  r.Field("lasthitc", lasthitc);
  r.Field("lastestate", lastestate);
  r.Field("redpoint", redpoint);
  r.Field("hasData", hasData_);
}
