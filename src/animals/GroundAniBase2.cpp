/*
 * Drives a spawned ground animal as a state machine. Update counts ChangeStateCD down and picks
 * the moment to leave a state, while ChangeState sets the timer, destination, speed and animator
 * trigger for the new one. Left alone, the animal alternates between still and wander, with an
 * occasional flee in place of a walk. Attacked chooses death, a charge or a flight from the health
 * that is left, and a charge that gets close enough loses the battle. The agent is off from Awake
 * until Start, and SetData has to supply the data before speed and the attack threshold mean
 * anything.
 */
#include "animals/GroundAniBase2.h"

#include "animals/AnimalCommon.h"
#include "animals/MyBloodUI.h"
#include "battle/GameManager.h"
#include "battle/IMenuShell.h"
#include "battle/WaveManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

using engine::Random;
using engine::Time;
using engine::Vector3;

namespace {
// How far the player may move from a charger's destination before it is aimed again.
constexpr float kChaseRetarget = 2.0f;
}  // namespace

// Some keys differ from the member names, for instance normalmat_ goes under "normalmat", so
// renaming a member must not change its key.
void GroundAniBase2::Reflect(engine::Reflector& r) {
  AnmBase::Reflect(r);
  r.Field("speed", speed);
  r.Field("anm", anm);
  r.Field("ChangeStateCD", ChangeStateCD);
  r.Field("navmesh", navmesh);
  r.Field("footStepAudio", footStepAudio);
  r.Field("otherAudio", otherAudio);
  r.Field("randomRoar", randomRoar);
  r.Field("hitedSound", hitedSound);
  r.Field("deathSound", deathSound);
  r.Field("attackSound", attackSound);
  r.Field("footStepSound", footStepSound);
  r.Field("fanwei", fanwei);
  r.Field("v3", v3);
  r.Field("PlayAudiotime", PlayAudiotime);
  r.Field("act", act);
  r.Field("_id", _id);
  r.Field("_state", _state);
  r.Field("normalmat", normalmat_);
  r.Field("nightvisionmat", nightvisionmat_);
  r.Field("body", body_);
  r.Field("chineseName", chineseName_);
  r.Field("englishName", englishName_);
  // From here to prefabName the values are plain storage for the IEnemyInfo getters. A hit lowers
  // hp and leaves currentHP_ as it was.
  r.Field("currentHP", currentHP_);
  r.Field("maxHP", maxHP_);
  r.Field("fleeRatio", fleeRatio_);
  r.Field("attackRatio", attackRatio_);
  r.Field("score", score_);
  r.Field("describe", describe_);
  r.Field("isbird", isbird_);
  r.Field("prefabName", prefabName_);
}

void GroundAniBase2::Awake() {
  // The lookup runs when the field is empty, so a reference filled in beforehand is kept.
  if (anm == nullptr) anm = GetComponentInChildren<engine::Animator>(true);
  if (navmesh == nullptr) navmesh = GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* agent = navmesh.Get()) {
    // With the agent off until Start, the animal can be placed in between without the agent
    // holding it to another spot.
    agent->SetEnabled(false);
    // High enough that speed changes take effect almost at once: from rest to 15 units per second
    // takes about 0.15 seconds.
    agent->acceleration = 100.0f;
  }
  // A random first delay keeps animals that were created together from crying in chorus.
  PlayAudiotime = static_cast<float>(Random::Range(0, 90));
}

void GroundAniBase2::Start() {
  if (engine::NavMeshAgent* agent = navmesh.Get()) agent->SetEnabled(true);
}

void GroundAniBase2::SetData(const MyEnemyData& enemyData, engine::Transform* Range) {
  AnmBase::SetData(enemyData, Range);
  // Must follow the base call, which is the one that receives enemyData; this line reads the
  // stored data and size.
  speed = data.speed * size;
  if (engine::NavMeshAgent* agent = navmesh.Get()) agent->speed = speed;
  // Written directly, so no timer is drawn. With ChangeStateCD at its default 0, the first Update
  // that sees time pass finds it expired and sends the animal off to wander.
  _state = AnimalState::still;
  if (engine::Animator* a = anm.Get()) {
    a->SetFloat("walkspeed", 1.0f);
    a->SetFloat("runspeed", 1.0f);
  }
}

void GroundAniBase2::Trigger(const char* name) {
  engine::Animator* a = anm.Get();
  if (a == nullptr) return;
  // A movement trigger the current state could not take must not fire later, out of turn.
  for (const char* t : {"idel", "walk", "run"}) a->ResetTrigger(t);
  // Set after the loop, because name is often one of the three triggers the loop has just cleared.
  // A pending "die" is not in that list and survives later calls.
  a->SetTrigger(name);
}

void GroundAniBase2::SetDestination(const Vector3& target) {
  engine::NavMeshAgent* agent = navmesh.Get();
  // An animal set down off the walkable ground (on a rock, say) just stands where it is.
  if (agent == nullptr || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return;
  // Reached with an enabled agent on the mesh. Otherwise the request is dropped silently, although
  // callers may already have stored the point in v3.
  agent->SetDestination(target);
}

bool GroundAniBase2::Arrived() const {
  engine::NavMeshAgent* agent = navmesh.Get();
  // remainingDistance says nothing about the new route while the path is still being computed,
  // hence the pathPending test before it. Without an agent this is false, and the timer alone ends
  // a walk.
  return agent != nullptr && !agent->pathPending() && agent->remainingDistance() <= 0.1f;
}

void GroundAniBase2::ToNextPosition() {
  WaveManager* wave = WaveManager::instance();
  // Without a wave manager the animal's own position serves as the target, so it stays about where
  // it is.
  Vector3 p = wave != nullptr ? wave->GetAScenePosition() : transform()->position();
  p.y = 0;
  v3 = p;
  SetDestination(v3);
}

void GroundAniBase2::PlayCry() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr || game->gameState != GameState::Battle) return;
  engine::AudioSource* audio = otherAudio.Get();
  WaveManager* wave = WaveManager::instance();
  if (audio == nullptr || wave == nullptr) return;
  // otherAudio also plays the hit and death sounds, so a cry cuts off whatever is still sounding
  // there.
  audio->Stop();
  audio->clip = wave->GetCry(data.Type);
  audio->Play();
}

// Performs the entry actions of a state and stores it last. It does not check whether the
// transition makes sense, not even from a dead state, so callers guard with IsDead where that
// matters. The result is true on every path.
bool GroundAniBase2::ChangeState(AnimalState s) {
  engine::NavMeshAgent* agent = navmesh.Get();
  // A draw above 90 turns the walk into a run. Because s itself is replaced, both the entry
  // actions and the stored state are those of flee.
  if (s == AnimalState::wander && Random::Range(0, 100) > 90) s = AnimalState::flee;
  switch (s) {
    case AnimalState::wander:
      ChangeStateCD = static_cast<float>(Random::Range(5, 8));
      ToNextPosition();
      // Needed on each walk, since an earlier flee or charge left the agent at two or three times
      // this speed.
      if (agent != nullptr) agent->speed = speed;
      Trigger("walk");
      break;
    case AnimalState::flee:
      ChangeStateCD = static_cast<float>(Random::Range(7, 10));
      ToNextPosition();
      if (agent != nullptr) agent->speed = speed * 2;
      Trigger("run");
      break;
    case AnimalState::runtoattack: {
      GameManager* game = GameManager::Instance();
      engine::Component* weapon = game != nullptr ? game->nowWeapon.Get() : nullptr;
      // The nested call has already stored still. Returning here keeps the last lines from
      // overwriting it with runtoattack.
      if (weapon == nullptr) {
        // Nothing to charge at (the battle is over): stand instead.
        return ChangeState(AnimalState::still);
      }
      // v3 remembers the point last aimed at, and Update compares the weapon's position with it to
      // decide when to aim again. No timer is set, because a charge ends by distance or by the
      // loss of the weapon.
      v3 = weapon->transform()->position();
      SetDestination(v3);
      if (agent != nullptr) agent->speed = speed * 3;
      break;
    }
    case AnimalState::attacking:
      SetDestination(transform()->position());
      // The nested call carries out the defeat and stores attacked, then this outer call stores
      // attacking over it. Update does nothing in either state, so the animal stays put.
      ChangeState(AnimalState::attacked);
      break;
    case AnimalState::die:
      // Has to come before the agent is disabled, since SetDestination ignores a disabled agent.
      // With the agent off, nothing holds the body on the ground while die_out sinks it.
      SetDestination(transform()->position());
      if (agent != nullptr) agent->SetEnabled(false);
      ChangeStateCD = 2;
      Trigger("die");
      break;
    case AnimalState::die_out:
      ChangeStateCD = 2;
      break;
    case AnimalState::still:
      ChangeStateCD = static_cast<float>(Random::Range(2, 6));
      // Making its own position the destination is what halts the agent.
      SetDestination(transform()->position());
      Trigger("idel");
      break;
    case AnimalState::attacked: {
      // Only a battle in progress can be lost; a later arrival, or one after success, does nothing.
      GameManager* game = GameManager::Instance();
      if (game != nullptr && game->gameState == GameState::Battle) {
        engine::Log::Info("Battle lost: the {} reached the player", gameObject()->name());
        if (AudioManager* audio = AudioManager::Instance()) {
          audio->PlaySound(AudioType::GlassBroken, 1);
          audio->PlaySound(AudioType::死亡, 1);
        }
        // Changed before GameExit, so a second charger arriving later fails the Battle test above
        // and the defeat is not run twice. PlayCry falls silent for the same reason.
        game->gameState = GameState::Die;
        game->GameExit();
        if (IMenuShell* menu = IMenuShell::Current()) menu->GameFailedExit();
        if (UIManager* ui = UIManager::Instance()) ui->PopPanel("BattlePanel(Clone)");
      }
      break;
    }
    case AnimalState::run:
      break;
  }
  _state = s;
  return true;
}

void GroundAniBase2::Update() {
  if (!act) return;
  const float dt = Time::deltaTime();
  ChangeStateCD -= dt;
  // Taken once, before the switch, so a timer that ChangeState sets during this frame is first
  // judged in the next one.
  const bool expired = ChangeStateCD < 0;
  switch (_state) {
    case AnimalState::wander:
      if (expired || Arrived()) ChangeState(AnimalState::still);
      // This countdown runs in wander alone, so time spent standing or fleeing does not bring the
      // next cry closer.
      PlayAudiotime -= dt;
      if (PlayAudiotime <= 0) {
        PlayAudiotime = static_cast<float>(Random::Range(25, 70));
        PlayCry();
      }
      break;
    case AnimalState::flee:
      if (expired || Arrived()) ChangeState(AnimalState::still);
      break;
    case AnimalState::runtoattack: {
      GameManager* game = GameManager::Instance();
      engine::Component* weapon = game != nullptr ? game->nowWeapon.Get() : nullptr;
      if (weapon == nullptr) {
        // The success screen took the weapon away while the scene stays: stop charging.
        ChangeState(AnimalState::still);
        break;
      }
      const Vector3 target = weapon->transform()->position();
      // Both sides are squared, which avoids a square root: 500 corresponds to roughly 22.4 units.
      if ((transform()->position() - target).sqrMagnitude() < kStrikeDistanceSq) {
        ChangeState(AnimalState::attacking);
      } else if ((target - v3).sqrMagnitude() > kChaseRetarget * kChaseRetarget) {
        // The player is carried along the path: follow, or the charge would end short of them.
        v3 = target;
        SetDestination(v3);
      }
      break;
    }
    case AnimalState::die:
      if (expired) ChangeState(AnimalState::die_out);
      break;
    case AnimalState::die_out: {
      Vector3 p = transform()->position();
      // At 2 units per second for the 2 seconds set on entry, the body sinks about 4 units before
      // it is destroyed.
      p.y -= 2 * dt;
      transform()->SetPosition(p);
      if (expired) engine::Object::Destroy(gameObject());
      break;
    }
    case AnimalState::still:
      if (expired) ChangeState(AnimalState::wander);
      break;
    case AnimalState::attacking:
    case AnimalState::run:
    case AnimalState::attacked:
      break;
  }
}

bool GroundAniBase2::Attacked(float power) {
  if (IsDead()) return false;
  hp -= power;
  bool killed = false;
  if (hp <= 0) {
    Die();
    killed = true;
  } else if (hp / maxhp * 100 < static_cast<float>(data.attackRatio) &&
             GameManager::Leveltype() == LevelType::ground) {
    // With maxhp 200 and attackRatio 30, hp 50 is 25 percent and starts a charge on a ground
    // level, while hp 80 is 40 percent and leads to flight. On other level types each survived hit
    // leads to flight.
    ChangeState(AnimalState::runtoattack);
  } else {
    ChangeState(AnimalState::flee);
  }
  if (MyBloodUI* bar = bloodUI.Get()) {
    bar->Open();
    // A maxhp of zero shows an empty bar instead of dividing by zero.
    bar->SetBlood(maxhp > 0 ? hp / maxhp : 0.0f);
  }
  if (engine::AudioSource* audio = otherAudio.Get()) {
    audio->Stop();
    audio->clip = attackSound;
    audio->Play();
  }
  return killed;
}

void GroundAniBase2::BeShock() {
  if (IsDead()) return;
  // Applies to a charging animal too, so a scare breaks off its attack.
  ChangeState(AnimalState::flee);
  PlayCry();
}

void GroundAniBase2::Die() {
  // Marked dead before paying, so nothing the payment sets off can kill it a second time.
  if (IsDead()) return;
  _state = AnimalState::die;
  AnmBase::Die();
  // _state is already die here, but ChangeState does not compare states, so the stop, the timer
  // and the trigger still take effect.
  ChangeState(AnimalState::die);
  if (deathSound != nullptr) {
    if (engine::AudioSource* audio = otherAudio.Get()) {
      audio->Stop();
      audio->clip = deathSound;
      audio->Play();
    }
  }
}

void GroundAniBase2::OpenUI() {
  if (MyBloodUI* bar = bloodUI.Get()) bar->Open();
}

void GroundAniBase2::CloseUI() { animals::CloseBar(bloodUI.Get()); }

std::string GroundAniBase2::GetInfo() const { return animals::InfoText(_id, "\n", money()); }

int GroundAniBase2::GetEnemyAttackRatio() const { return data.attackRatio; }

engine::Material* GroundAniBase2::normalmat() const { return normalmat_.Get(); }
engine::Material* GroundAniBase2::nightvisionmat() const { return nightvisionmat_.Get(); }
engine::GameObject* GroundAniBase2::body() const { return body_.Get(); }

void GroundAniBase2::DisableSelf() {
  // Update returns at its first line from now on, which freezes the state and cry timers where
  // they stand.
  act = false;
  animals::DisableBodyColliders(this);
}
