/*
 * Flies a spawned bird by moving its transform directly, with no navigation agent. In wander,
 * Update turns the bird a little towards Tov3, moves it along its own forward direction and draws
 * a new target when ChangeStateCD runs out. Attacked lowers hp and hands over to Die at zero; the
 * bird then drops in die, lies in die_out and is destroyed. Start has to follow placement, because
 * targets take their height from the bird's current position.
 */
#include "animals/GroundAniBirdBase.h"

#include "animals/AnimalCommon.h"
#include "animals/MyBloodUI.h"
#include "battle/WaveManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"

using engine::Quaternion;
using engine::Random;
using engine::Time;
using engine::Vector3;

void GroundAniBirdBase::Reflect(engine::Reflector& r) {
  AnmBase::Reflect(r);
  r.Field("speed", speed);
  r.Field("anm", anm);
  r.Field("ChangeStateCD", ChangeStateCD);
  r.Field("fanwei", fanwei);
  r.Field("v3", v3);
  r.Field("Tov3", Tov3);
  r.Field("LookTrans", LookTrans);
  r.Field("act", act);
  r.Field("_id", _id);
  r.Field("_state", _state);
  r.Field("normalmat", normalmat_);
  r.Field("nightvisionmat", nightvisionmat_);
  r.Field("body", body_);
  r.Field("chineseName", chineseName_);
  r.Field("englishName", englishName_);
  r.Field("currentHP", currentHP_);
  r.Field("maxHP", maxHP_);
  r.Field("fleeRatio", fleeRatio_);
  r.Field("attackRatio", attackRatio_);
  r.Field("score", score_);
  r.Field("describe", describe_);
  r.Field("isbird", isbird_);
  r.Field("prefabName", prefabName_);
}

void GroundAniBirdBase::Awake() {
  if (anm == nullptr) anm = GetComponentInChildren<engine::Animator>(true);
}

void GroundAniBirdBase::Start() {
  // The helper is a child at the bird's own position, so aiming it gives the rotation towards the
  // target without turning the bird itself.
  if (LookTrans == nullptr) {
    engine::GameObject* look = engine::GameObject::Create("LookTrans", transform());
    look->transform()->SetLocalPosition(Vector3::zero());
    LookTrans = look->transform();
  }
  // The first target is drawn once the spawner has placed the bird, so the first frames head
  // somewhere at its own height rather than at the origin.
  if (_state == AnimalState::wander) ToNextPosition();
}

void GroundAniBirdBase::SetData(const MyEnemyData& enemyData, engine::Transform* Range) {
  AnmBase::SetData(enemyData, Range);
  _state = AnimalState::wander;
  if (engine::Animator* a = anm.Get()) {
    a->SetFloat("walkspeed", 1.0f);
    a->SetFloat("runspeed", 1.5f);
  }
  // The random factor makes birds of one kind differ: a table speed of 10 gives between 10 and 20.
  // It reads data, so the base call has to come first.
  speed = data.speed * Random::Range(1.0f, 2.0f);
}

void GroundAniBirdBase::ToNextPosition() {
  WaveManager* wave = WaveManager::instance();
  Vector3 p = wave != nullptr ? wave->GetAScenePosition() : transform()->position();
  // Keeping the current height makes the flight level; the height of the drawn point is discarded.
  p.y = transform()->position().y;
  Tov3 = p;
}

bool GroundAniBirdBase::ChangeState(AnimalState s) {
  engine::Animator* a = anm.Get();
  switch (s) {
    case AnimalState::die_out:
      if (a != nullptr) a->SetTrigger("grounddeath");
      ChangeStateCD = 2;
      break;
    case AnimalState::die:
      // No timer is set, since the fall ends by height and not by time.
      if (a != nullptr) a->SetTrigger("fall");
      break;
    case AnimalState::wander:
      ChangeStateCD = static_cast<float>(Random::Range(5, 8));
      ToNextPosition();
      break;
    default:
      // Other states are merely stored, and Update then leaves the bird hanging where it is.
      break;
  }
  _state = s;
  return true;
}

void GroundAniBirdBase::Update() {
  if (!act) return;
  const float dt = Time::deltaTime();
  ChangeStateCD -= dt;
  engine::Transform* t = transform();
  switch (_state) {
    case AnimalState::wander: {
      if (engine::Transform* look = LookTrans.Get()) {
        look->LookAt(Tov3);
        // The factor is a share of the remaining turn: at speed 15 and a 0.02 second frame it is
        // 0.009, just under one percent. Scaling it by speed lets fast and slow birds fly curves
        // of similar width.
        t->SetRotation(Quaternion::Lerp(t->rotation(), look->rotation(), dt * 0.03f * speed));
      }
      t->SetPosition(t->position() + t->forward() * (speed * dt));
      // Wander re-enters itself to get a new target and another few seconds, whether or not the
      // old target was reached.
      if (ChangeStateCD < 0) ChangeState(AnimalState::wander);
      break;
    }
    case AnimalState::die: {
      Vector3 p = t->position();
      p.y -= kFallSpeed * dt;
      t->SetPosition(p);
      // Height 0 counts as the ground, so a bird hit at 20 units lands after about 0.4 seconds.
      // Entering die_out then starts the 2 second wait before removal.
      if (p.y < 0) ChangeState(AnimalState::die_out);
      break;
    }
    case AnimalState::die_out:
      if (ChangeStateCD < 0) engine::Object::Destroy(gameObject());
      break;
    default:
      break;
  }
}

bool GroundAniBirdBase::Attacked(float power) {
  if (IsDead()) return false;
  hp -= power;
  // A bird that survives keeps its course and timer; only hp and the bar change.
  if (hp <= 0) Die();
  if (MyBloodUI* bar = bloodUI.Get()) bar->SetBlood(maxhp > 0 ? hp / maxhp : 0.0f);
  return false;
}

void GroundAniBirdBase::Die() {
  if (IsDead()) return;
  // Stored before the base call, so a further hit or Die set off by it stops at the IsDead test.
  _state = AnimalState::die;
  AnmBase::Die();
  ChangeState(AnimalState::die);
}

void GroundAniBirdBase::OpenUI() {
  if (MyBloodUI* bar = bloodUI.Get()) bar->Open();
}

void GroundAniBirdBase::CloseUI() { animals::CloseBar(bloodUI.Get()); }

std::string GroundAniBirdBase::GetInfo() const { return animals::InfoText(_id, "\n", money()); }

int GroundAniBirdBase::GetEnemyAttackRatio() const { return data.attackRatio; }

engine::Material* GroundAniBirdBase::normalmat() const { return normalmat_.Get(); }
engine::Material* GroundAniBirdBase::nightvisionmat() const { return nightvisionmat_.Get(); }
engine::GameObject* GroundAniBirdBase::body() const { return body_.Get(); }

void GroundAniBirdBase::DisableSelf() {
  // All movement happens in Update, so the bird stops in mid-air, even halfway through a fall.
  act = false;
  animals::DisableBodyColliders(this);
}
