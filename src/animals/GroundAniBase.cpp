/*
 * Drives one ground animal that wanders, runs, flees or charges around a player position, using a
 * navigation agent for movement and a queue for animation. Init places it and, after a short
 * delay, makes the first call to OnReachPoint; from then on Update detects arrivals and
 * OnReachPoint picks what follows, mostly through ChangeState. SetTrigger only queues a trigger,
 * and the MoveOnTriggerIE loop feeds the queue to the animator and sets the agent's speed to suit,
 * so movement follows the animation. Attacking and dying set stopstate, after which no further
 * state change is accepted. SetEnemyData and SetPosData must have run before that first arrival,
 * because the wander step reads their values.
 */
#include "animals/GroundAniBase.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "animals/AnimalCommon.h"
#include "animals/MyBloodUI.h"
#include "animals/MyTools.h"
#include "animals/SectorStep.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "data/MyData.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace {

// A trigger the animator never takes must not hold the queue for ever.
constexpr int kMaxTriggerWaitSteps = 50;
// MoveOnTriggerIE resets all of these before setting a new one, so an old trigger cannot fire
// late. The names also serve as animator state names there, so a new trigger needs an entry here
// and a state of the same name.
constexpr const char* kAllTriggers[] = {"idel", "walk", "run", "die", "attack", "attacked"};

// Drops the height: (3, 7, 5) becomes (3, 5). The y of a plane vector is therefore world z
// wherever it is turned back into a position.
Vector2 Plane(const Vector3& v) { return {v.x, v.z}; }

std::string Text(const Vector3& v) {
  return fmt::format("({}, {}, {})", engine::FormatNumber(v.x), engine::FormatNumber(v.y),
                     engine::FormatNumber(v.z));
}

}  // namespace

GroundAniBase::GroundAniBase() = default;

// The string is the key and need not match the member: state_ is registered as "state". Coroutine
// handles, attackEvent and reachReported_ are left out and exist only at run time.
void GroundAniBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("notHaveHitedAni", notHaveHitedAni);
  r.Field("notHaveIdleAni", notHaveIdleAni);
  r.Field("notHaveAttackAni", notHaveAttackAni);
  r.Field("footStepAudio", footStepAudio);
  r.Field("otherAudio", otherAudio);
  r.Field("randomRoar", randomRoar);
  r.Field("hitedSound", hitedSound);
  r.Field("deathSound", deathSound);
  r.Field("attackSound", attackSound);
  r.Field("footStepSound", footStepSound);
  r.Field("bloodUI", bloodUI);
  r.Field("wanderSpeed", wanderSpeed);
  r.Field("fleeSpeed", fleeSpeed);
  r.Field("wanderAniSpeedRatio", wanderAniSpeedRatio);
  r.Field("fleeAniSpeedRatio", fleeAniSpeedRatio);
  r.Field("_score", _score);
  r.Field("_fleeHp", _fleeHp);
  r.Field("_atkHp", _atkHp);
  r.Field("_maxHp", _maxHp);
  r.Field("_id", _id);
  r.Field("_currentHp", _currentHp);
  r.Field("isSmall", isSmall);
  r.Field("bodyscale", bodyscale);
  r.Field("minLength", minLength);
  r.Field("maxLength", maxLength);
  r.Field("angleRange", angleRange);
  r.Field("minMoveLength", minMoveLength);
  r.Field("maxMoveLength", maxMoveLength);
  r.Field("PlayerPos", PlayerPos);
  r.Field("PlayerYRotation", PlayerYRotation);
  r.Field("angleMovein", angleMovein);
  r.Field("_normalmat", _normalmat);
  r.Field("_nightvisionmat", _nightvisionmat);
  r.Field("_body", _body);
  r.Field("Triggers", Triggers);
  r.Field("nowtrigger", nowtrigger);
  r.Field("inAttackAni", inAttackAni);
  r.Field("hitRange", hitRange);
  r.Field("inrange", inrange);
  r.Field("act", act);
  r.Field("searching", searching);
  r.Field("poss", poss);
  r.Field("holdrunmessage", holdrunmessage);
  r.Field("stopstate", stopstate);
  r.Field("colliders", colliders);
  r.Field("state", state_);
}

// Makes Pause and Restart reachable by message name. Between them they switch inAttackAni, which
// holds back the trigger queue.
void GroundAniBase::Awake() {
  RegisterMessageHandler("Pause", [this](const std::string&) { Pause(); });
  RegisterMessageHandler("Restart", [this](const std::string&) { Restart(); });
}

void GroundAniBase::OnEnable() {
  SetAnimatorSpeeds();
  // One loop per enabled period, stopped again in OnDisable, so two loops never drain the same
  // queue. Triggers still queued at a disable stay there for the next loop.
  MoveOnTriggerCR = StartCoroutine(MoveOnTriggerIE());
}

void GroundAniBase::OnDisable() {
  StopCoroutine(MoveOnTriggerCR);
  MoveOnTriggerCR = {};
}

void GroundAniBase::OnDestroy() {
  // holdrunmessage means a "runtoattack" was sent and not yet cancelled. An animal destroyed in
  // mid-charge has to send the cancel here, or the game is left with an unmatched message; Flee,
  // Attack and Death do the same.
  if (holdrunmessage) {
    holdrunmessage = false;
    SendToGame("cancelruntoattack", nullptr, 0, false);
  }
}

void GroundAniBase::Update() {
  // The arrival handler: the agent has reached the destination it was given.
  engine::NavMeshAgent* agent = Agent();
  // StopNav clears searching, so the animal's own position, given as a destination just to halt
  // it, does not count as an arrival. reachReported_ limits the report to one per destination.
  if (!searching || reachReported_ || agent == nullptr || !agent->isActiveAndEnabled()) return;
  // While a path is pending, the remaining distance does not yet describe the new route. With a
  // stopping distance of 2 the arrival counts from 2.05 units.
  if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance + 0.05f) {
    // Must be set before the call: OnReachPoint may call SetDestination, which clears the flag for
    // the new target. Setting it afterwards would swallow the next arrival.
    reachReported_ = true;
    OnReachPoint();
  }
}

// Looked up by _id on each call, and the callers below test for null before reading a column.
const MyEnemyData* GroundAniBase::Row() const { return MyData::GetEnemyDataByID(_id); }
engine::NavMeshAgent* GroundAniBase::Agent() const { return GetComponent<engine::NavMeshAgent>(); }
engine::Animator* GroundAniBase::Anim() const { return GetComponentInChildren<engine::Animator>(true); }

void GroundAniBase::SendToGame(const std::string& message, engine::Object* obj, float seconds,
                               bool hasSeconds) {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) return;
  // An empty any means that no time was given, which differs from a time of zero. When present it
  // holds a float, so the receiver has to cast to exactly that type.
  game->SendMyMessage(message, obj, hasSeconds ? std::any(seconds) : std::any());
}

// Scales playback with movement speed: a ratio of 0.5 and a speed of 4 give 2. It has to run again
// after a speed or ratio changes.
void GroundAniBase::SetAnimatorSpeeds() {
  if (engine::Animator* a = Anim()) {
    a->SetFloat("walkspeed", wanderAniSpeedRatio * wanderSpeed);
    a->SetFloat("runspeed", fleeAniSpeedRatio * fleeSpeed);
  }
}

void GroundAniBase::SetEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id, bool small,
                                 float scale) {
  _score = score, _fleeHp = fleeHp, _atkHp = atkHp, _maxHp = maxHp, _id = id, isSmall = small,
  bodyscale = scale;
  // Comes after _maxHp is stored, since the bar's fraction divides by it.
  SetCurrentHp(maxHp);
}

// Stores the value as given, without clamping, and changes no state. Reaching zero does not kill
// the animal by itself; that takes ChangeState with die.
void GroundAniBase::SetCurrentHp(int value) {
  _currentHp = value;
  // The bar follows the health; it only shows when aimed at or charging.
  if (MyBloodUI* bar = bloodUI.Get()) {
    // The cast avoids integer division: 30 of 120 fills 0.25 instead of 0. A maximum of zero
    // empties the bar rather than dividing by it.
    if (engine::Image* fill = bar->HealthBar.Get())
      fill->SetFillAmount(_maxHp > 0 ? static_cast<float>(value) / _maxHp : 0);
  }
}

// Mind the argument order: the band is passed as minimum then maximum, but the step lengths as
// maximum then minimum.
void GroundAniBase::SetPosData(float minL, float maxL, const Vector3& player, float playerYaw,
                               float turnRange, float maxMove, float minMove) {
  minLength = minL, maxLength = maxL, PlayerPos = player, PlayerYRotation = playerYaw;
  // Fractions are cut towards zero, so 12.8 becomes 12 and a minimum step of 0.9 becomes 0.
  angleRange = std::trunc(turnRange), maxMoveLength = std::trunc(maxMove),
  minMoveLength = std::trunc(minMove);
}

void GroundAniBase::Init(const Vector3& groundPos, std::function<void()> onAttack) {
  act = true;
  attackEvent = std::move(onAttack);
  transform()->SetPosition(groundPos);
  if (engine::NavMeshAgent* agent = Agent()) {
    agent->SetEnabled(false);
    // Such high turning and acceleration values make the agent follow its speed almost at once,
    // which leaves the pace to the speed written by the trigger loop.
    agent->angularSpeed = 1000;
    agent->acceleration = 1000;
    agent->stoppingDistance = 2;
    agent->speed = 0;
  }
  // InitIE waits before it does anything, so the state set below is already in place when it calls
  // OnReachPoint.
  StartCoroutine(InitIE());
  holdrunmessage = false;
  state_ = AnimalState::wander;
  SetAnimatorSpeeds();
}

engine::Routine GroundAniBase::InitIE() {
  co_await engine::WaitForEndOfFrame();
  co_await engine::WaitForFixedUpdate();
  if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
  co_await engine::WaitForSeconds(0.5f);
  // Nothing has been searched for yet, so Update would not report an arrival. This direct call,
  // made in state wander, starts the cycle.
  OnReachPoint();
}

void GroundAniBase::OnReachPoint() {
  if (state_ == AnimalState::attacking) engine::Log::Error("attacking  state cant reach here");
  if (state_ == AnimalState::attacked) engine::Log::Error("attacked state cant reach here");
  if (state_ == AnimalState::die) engine::Log::Error("die state cant reach here");
  // A charge ends in an attack unless DisableSelf has cleared act and the agent's destination
  // equals PlayerPos exactly.
  if (state_ == AnimalState::runtoattack) {
    engine::NavMeshAgent* agent = Agent();
    const Vector3 destination = agent != nullptr ? agent->destination() : PlayerPos;
    if (act || destination != PlayerPos) {
      std::string line =
          fmt::format("{} __ {}  playerpos: {}  animalpos: {}   targetpos: {}",
                      engine::FormatNumber(agent != nullptr ? agent->remainingDistance() : 0.0f),
                      engine::FormatNumber(agent != nullptr ? agent->stoppingDistance : 0.0f),
                      Text(PlayerPos), Text(transform()->position()), Text(destination));
      // poss holds the points passed to SetDestination, including refused ones, so the log line
      // shows the route that led here.
      for (const Vector3& p : poss) line += " " + Text(p);
      engine::Log::Info("{}", line);
      ChangeState(AnimalState::attacking);
    } else {
      ChangeState(AnimalState::still);
    }
  }
  // These tests are not else branches: a charge that dropped to still above continues into Wander
  // in the same call. Flee is tested last and so simply ends in still.
  if (state_ == AnimalState::wander || state_ == AnimalState::still || state_ == AnimalState::run) Wander();
  if (state_ == AnimalState::flee) ChangeState(AnimalState::still);
}

// Returns false when the change is refused or its movement could not start. The "changestate"
// message and the stopping of both timers happen before the stopstate test, so they take effect
// even for a refused change.
bool GroundAniBase::ChangeState(AnimalState s) {
  SendToGame("changestate", gameObject(), 0, false);
  StopCoroutine(WaitToRandomRoarCR);
  StopCoroutine(WaitToWanderCR);
  WaitToRandomRoarCR = {}, WaitToWanderCR = {};
  // Once attacking or die has set stopstate, the animal stays in that state; one that has begun
  // its attack can no longer be moved to die.
  if (stopstate) return false;
  switch (s) {
    case AnimalState::wander:
      // Set before Walk, because a failing Walk moves the animal to still. Assigning it afterwards
      // would overwrite that result. Flee and run below rely on the same order.
      state_ = AnimalState::wander;
      return Walk();
    case AnimalState::flee:
      state_ = AnimalState::flee;
      Flee();
      return true;
    case AnimalState::runtoattack:
      return RunToAttack();
    case AnimalState::attacking:
      stopstate = true;
      state_ = AnimalState::attacking;
      Attack();
      // Disabled only after Attack, whose StopNav skips an agent that is not active. The die case
      // keeps the same order.
      if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
      return true;
    case AnimalState::die:
      stopstate = true;
      state_ = AnimalState::die;
      StopNav();
      if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
      Death();
      return true;
    case AnimalState::still:
      SetTrigger("idel");
      StopNav();
      state_ = AnimalState::still;
      return true;
    case AnimalState::run:
      state_ = AnimalState::run;
      return Run();
    case AnimalState::attacked:
      state_ = AnimalState::attacked;
      // Without a hit animation nothing is queued, since the trigger loop would wait for a Pause
      // message that belongs to it. The hit sound plays either way.
      if (!notHaveHitedAni) SetTrigger("attacked");
      if (hitedSound != nullptr) {
        if (engine::AudioSource* audio = otherAudio.Get()) {
          audio->clip = hitedSound;
          audio->Play();
        }
      }
      return true;
    default:
      return false;
  }
}

void GroundAniBase::TurnAround() { transform()->Rotate(Vector3::up(), 180.0f, engine::Space::World); }

bool GroundAniBase::Walk() {
  engine::NavMeshAgent* agent = Agent();
  if (agent == nullptr || !agent->isActiveAndEnabled()) return false;
  // hitRange still holds the result of the previous pick. The half turn has to come before
  // GetWanderPosition, which reads the facing direction and clears the flag.
  if (hitRange) TurnAround();
  engine::Log::Info("set destination walk");
  if (!SetDestination(GetWanderPosition(false))) {
    // The animation is queued only once a destination is accepted, so a refused one does not leave
    // the animal walking on the spot.
    ChangeState(AnimalState::still);
    engine::Log::Error("wander destination set false");
    return false;
  }
  SetTrigger("walk");
  StopCoroutine(WaitToRandomRoarCR);
  WaitToRandomRoarCR = StartCoroutine(WaitToRandomRoarIE());
  return true;
}

bool GroundAniBase::Run() {
  if (hitRange) TurnAround();
  if (!SetDestination(GetWanderPosition(false))) {
    ChangeState(AnimalState::still);
    engine::Log::Error("wander destination set false");
    return false;
  }
  SetTrigger("run");
  StopCoroutine(WaitToRandomRoarCR);
  WaitToRandomRoarCR = StartCoroutine(WaitToRandomRoarIE());
  return true;
}

// Picks what follows an arrival without touching state_. Animals lacking an idle animation walk
// straight on, while the others stand first and leave the next step to WaitToWanderIE.
void GroundAniBase::Wander() {
  if (notHaveIdleAni) {
    engine::NavMeshAgent* agent = Agent();
    if (agent == nullptr || !agent->isActiveAndEnabled()) return;
    if (hitRange) TurnAround();
    if (!SetDestination(GetWanderPosition(false))) {
      ChangeState(AnimalState::still);
      engine::Log::Error("wander destination set false");
      return;
    }
    SetTrigger("walk");
    StopCoroutine(WaitToRandomRoarCR);
  } else {
    SetTrigger("idel");
    StopNav();
    StopCoroutine(WaitToRandomRoarCR);
    StopCoroutine(WaitToWanderCR);
    WaitToWanderCR = StartCoroutine(WaitToWanderIE());
  }
  WaitToRandomRoarCR = StartCoroutine(WaitToRandomRoarIE());
}

engine::Routine GroundAniBase::WaitToWanderIE() {
  co_await engine::WaitForSeconds(Random::Range(3.0f, 8.0f));
  if (hitRange) TurnAround();
  StopCoroutine(WaitToRandomRoarCR);
  // The state may have changed during the wait of 3 to 8 seconds, and only a wandering animal
  // should set off by itself.
  if (state_ != AnimalState::wander) co_return;
  if (SetDestination(GetWanderPosition(false))) {
    SetTrigger("walk");
  } else {
    ChangeState(AnimalState::still);
    engine::Log::Error("wander destination set false");
  }
}

engine::Routine GroundAniBase::WaitToRandomRoarIE() {
  co_await engine::WaitForSeconds(Random::Range(2.0f, 4.0f));
  // Runs once per start, so each walk or rest brings at most one roar, with a chance of one in
  // four.
  if (state_ == AnimalState::wander && Random::value() < 0.25f && randomRoar != nullptr) {
    if (engine::AudioSource* audio = otherAudio.Get()) {
      audio->clip = randomRoar;
      audio->Play();
    }
  }
}

void GroundAniBase::Flee() {
  if (holdrunmessage) {
    holdrunmessage = false;
    SendToGame("cancelruntoattack", nullptr, 0, false);
  }
  engine::NavMeshAgent* agent = Agent();
  // A charge leaves this at 5, which would end the flight too early.
  if (agent != nullptr) agent->stoppingDistance = 2;
  const Vector3 here = transform()->position();
  // Looking at the player at the animal's own height keeps the body level; the half turn then
  // makes it face away.
  transform()->LookAt(Vector3(PlayerPos.x, here.y, PlayerPos.z));
  TurnAround();
  // Away from the player: a wander step taken in the run-away direction, kept in the sector.
  Vector3 away = Vector3(here.x - PlayerPos.x, 0, here.z - PlayerPos.z);
  // Standing on the player's spot gives no direction to normalise, so the current facing is used
  // instead.
  away = away.sqrMagnitude() > 1e-6f ? away.normalized() : transform()->forward();
  // Flight steps are twice as long as wander steps: lengths 4 and 10 give 8 to 20 units. The max
  // calls keep the range in order for small values; with both lengths 0 it is 1 to 1, giving 2.
  const float step =
      Random::Range(std::max(1.0f, minMoveLength), std::max(minMoveLength + 1.0f, maxMoveLength)) * 2.0f;
  const Vector2 raw = Plane(here) + Vector2(away.x, away.z) * step;
  const animals::SectorClip clip =
      animals::ClipToSector(Plane(PlayerPos), PlayerYRotation, angleMovein, Plane(here), raw);
  engine::RaycastHit hit;
  Vector3 target(clip.target.x, here.y, clip.target.y);
  // Cast downwards from high above to find the ground height at the target. On a miss the target
  // keeps the animal's present height.
  if (engine::Physics::Raycast(engine::Ray(Vector3(target.x, 2000, target.z), Vector3::down()), hit, 10000)) {
    target = hit.point;
  }
  if (SetDestination(target)) {
    SetTrigger("run");
  } else {
    ChangeState(AnimalState::still);
  }
}

bool GroundAniBase::RunToAttack() {
  const Vector3 here = transform()->position();
  transform()->LookAt(Vector3(PlayerPos.x, here.y, PlayerPos.z));
  if (!SetDestination(PlayerPos)) {
    ChangeState(AnimalState::still);
    engine::Log::Error("run to attack set destination false");
    return false;
  }
  SetTrigger("run");
  // Set only after the destination was accepted, so a refused charge keeps the still state chosen
  // above.
  state_ = AnimalState::runtoattack;
  OpenUI();
  // Sent once per charge; the flag stays set until Flee, Attack, Death or OnDestroy sends the
  // matching cancel.
  if (!holdrunmessage) {
    holdrunmessage = true;
    SendToGame("runtoattack", nullptr, 0, false);
  }
  // Ends the charge short of the player. Flee and GetWanderPosition set it back to 2 for ordinary
  // movement.
  if (engine::NavMeshAgent* agent = Agent()) agent->stoppingDistance = 5;
  return true;
}

void GroundAniBase::SwitchOffColliders() {
  // Cleared first so that a second call does not list the same colliders twice.
  colliders.clear();
  for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
    c->SetEnabled(false);
    colliders.emplace_back(c);
  }
}

void GroundAniBase::Attack() {
  if (holdrunmessage) {
    holdrunmessage = false;
    SendToGame("cancelruntoattack", nullptr, 0, false);
  }
  if (attackSound != nullptr) {
    if (engine::AudioSource* audio = otherAudio.Get()) {
      audio->clip = attackSound;
      audio->Play();
    }
  }
  if (!notHaveAttackAni) SetTrigger("attack");
  SwitchOffColliders();
  StopNav();
  engine::Log::Info("log act attacked : {}    {}", gameObject()->name(), transform()->GetSiblingIndex());
  StartCoroutine(waitAttackOver());
}

// Tells the game how long the attack lasts, then runs the callback. The trigger is only queued at
// this point, so the animated branch waits several frames before it reads the animator.
engine::Routine GroundAniBase::waitAttackOver() {
  if (notHaveAttackAni) {
    SendToGame("attack", transform(), 0.2f, true);
    co_await engine::WaitForSeconds(0.2f);
  } else {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    engine::Animator* a = Anim();
    // This may still be the state playing before the attack. Its length is waited out and the
    // length read again for the message: if a 0.8 second walk is followed by a 1.5 second attack,
    // it waits 0.8 and sends 1.5.
    const float first = a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    co_await engine::WaitForSeconds(first);
    a = Anim();
    const float length = a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    SendToGame("attack", transform(), length, true);
  }
  // The callback is optional, and calling an empty std::function would throw.
  if (attackEvent) attackEvent();
}

void GroundAniBase::Death() {
  if (holdrunmessage) {
    holdrunmessage = false;
    SendToGame("cancelruntoattack", nullptr, 0, false);
  }
  SwitchOffColliders();
  if (deathSound != nullptr) {
    if (engine::AudioSource* audio = otherAudio.Get()) {
      audio->clip = deathSound;
      audio->Play();
    }
  }
  // The reward is money(), already halved for a small animal, and the same amount goes to the
  // score and to the wave's death event.
  const int amount = money();
  if (GameManager* game = GameManager::Instance()) game->SetNowScore(game->NowScore() + amount);
  if (WaveManager* wave = WaveManager::instance(); wave != nullptr && wave->OnDeathEvent)
    wave->OnDeathEvent(amount);
  SetTrigger("die");
  StartCoroutine(DeathThenDown());
}

engine::Routine GroundAniBase::DeathThenDown() {
  // Gives the queued "die" trigger time to reach the animator before the state's length is read.
  co_await engine::WaitForSeconds(1.0f);
  CloseUI();
  engine::Animator* a = Anim();
  co_await engine::WaitForSeconds(a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f);
  // Sinks the body by 3 units, for example from y 10 to 7. ChangeState has disabled the agent by
  // then, so it does not hold the body on the mesh.
  engine::MoveYTo(transform(), transform()->position().y - 3.0f, 4.0f);
}

void GroundAniBase::Pause() {
  // Blocks the queue until Restart. It is also the signal that ends the loop's wait after an
  // "attacked" trigger.
  inAttackAni = true;
  if (engine::NavMeshAgent* agent = Agent()) agent->speed = 0;
}

void GroundAniBase::Restart() {
  inAttackAni = false;
  // Resumes at run speed whatever was playing before; the trigger loop corrects it with its next
  // trigger or listed transition.
  if (engine::NavMeshAgent* agent = Agent()) agent->speed = fleeSpeed * SmallFactor();
}

// Marks the search as started even if the agent refuses the point. Callers answer false with
// ChangeState to still, whose StopNav clears searching again.
bool GroundAniBase::SetDestination(const Vector3& pos) {
  searching = true;
  reachReported_ = false;
  poss.push_back(pos);
  engine::NavMeshAgent* agent = Agent();
  return agent != nullptr && agent->SetDestination(pos);
}

void GroundAniBase::StopNav() {
  searching = false;
  engine::NavMeshAgent* agent = Agent();
  if (agent != nullptr && agent->isActiveAndEnabled()) agent->SetDestination(transform()->position());
}

// Only queues the animation, but footsteps switch at once. Running reuses the walking clip at
// double pitch, and other triggers silence it.
void GroundAniBase::SetTrigger(const std::string& trigger) {
  Triggers.push_back(trigger);
  engine::AudioSource* steps = footStepAudio.Get();
  if (steps == nullptr) return;
  if ((trigger == "walk" || trigger == "run") && footStepSound != nullptr) {
    steps->clip = footStepSound;
    steps->pitch = trigger == "walk" ? 1.0f : 2.0f;
    steps->loop = true;
    steps->Play();
  } else {
    steps->Stop();
  }
}

engine::Routine GroundAniBase::MoveOnTriggerIE() {
  while (true) {
    engine::Animator* a = Anim();
    engine::NavMeshAgent* agent = Agent();
    const float small = SmallFactor();
    if (a != nullptr && !Triggers.empty() && !inAttackAni && !a->IsInTransition(0)) {
      if (agent != nullptr) {
        // nowtrigger is the previous trigger, whose transition is over by now. Setting its full
        // speed here makes up for a blend whose last sample fell short of the end.
        if (nowtrigger == "run")
          agent->speed = fleeSpeed * small;
        else if (nowtrigger == "walk")
          agent->speed = wanderSpeed * small;
        else if (nowtrigger == "idel")
          agent->speed = 0;
      }
      co_await engine::WaitForEndOfFrame();
      co_await engine::WaitForFixedUpdate();
      a = Anim();
      // Both may have changed during the two waits, so they are checked again before the queue is
      // read.
      if (a == nullptr || Triggers.empty()) continue;
      for (const char* t : kAllTriggers) a->ResetTrigger(t);
      // Copied, because erasing the front element would leave a reference dangling.
      const std::string trigger = Triggers.front();
      Triggers.erase(Triggers.begin());
      // The animator already plays this state, so the request is dropped; a second "walk" while
      // walking does not restart it.
      if (a->GetCurrentAnimatorStateInfo(0).IsName(trigger)) continue;
      nowtrigger = trigger;
      const bool wasInTransition = a->IsInTransition(0);
      a->SetTrigger(trigger);
      for (int step = 0; step < kMaxTriggerWaitSteps; ++step) {
        a = Anim();
        if (a == nullptr) break;
        // An "attacked" trigger counts as taken once Pause has set inAttackAni, the others once a
        // transition is seen. The step limit ends the wait after 50 fixed updates.
        if (trigger == "attacked" ? inAttackAni : (wasInTransition || a->IsInTransition(0))) break;
        co_await engine::WaitForFixedUpdate();
      }
      continue;
    }
    if (a != nullptr && a->IsInTransition(0) && agent != nullptr) {
      const engine::AnimatorTransitionInfo info = a->GetAnimatorTransitionInfo(0);
      const float t = std::clamp(info.normalizedTime, 0.0f, 1.0f);
      // A negative start marks a transition not listed here, for which the speed is left alone.
      // Zero is a valid start, used when leaving idle.
      float from = -1, to = -1;
      if (info.IsName("Base Layer.idel -> Base Layer.walk"))
        from = 0, to = wanderSpeed;
      else if (info.IsName("Base Layer.idel -> Base Layer.run"))
        from = 0, to = fleeSpeed;
      else if (info.IsName("Base Layer.walk -> Base Layer.run"))
        from = wanderSpeed, to = fleeSpeed;
      else if (info.IsName("Base Layer.run -> Base Layer.walk"))
        from = fleeSpeed, to = wanderSpeed;
      else if (info.IsName("Base Layer.walk -> Base Layer.idel"))
        from = wanderSpeed, to = 0;
      // Blends speed along with the animation: from 2 to 6 at a quarter of the transition gives 3,
      // before the small factor.
      if (from >= 0) agent->speed = (from + (to - from) * t) * small;
    }
    // A pass that takes no trigger ends here; without this wait the loop would never yield.
    co_await engine::WaitForFixedUpdate();
  }
}

Vector3 GroundAniBase::GetWanderPosition(bool min2) {
  hitRange = false;
  engine::NavMeshAgent* agent = Agent();
  if (agent != nullptr) agent->stoppingDistance = 2;
  const Vector3 here = transform()->position();
  const float d = Vector2::Distance(Plane(here), Plane(PlayerPos));
  // min2 doubles only the lower bound, so twice minMoveLength should stay within maxMoveLength.
  const float step = Random::Range((min2 ? 2.0f : 1.0f) * minMoveLength, maxMoveLength);
  // Steers back towards the middle of the band: with 20 to 60 the middle is 40, so an animal at 30
  // moves away from the player and one at 50 comes closer.
  const float mid = minLength + (maxLength - minLength) / 2;
  const float turn = animals::TurnFactor(d, minLength, maxLength);
  // Turns the heading into a plane direction: yaw 0 gives (0, 1), along world z, and yaw 90 gives
  // (1, 0).
  const float yaw = transform()->eulerAngles().y * engine::Mathf::Deg2Rad;
  const Vector2 raw =
      MyTools::GetWanderPosition(d < mid ? Dir::run_away : Dir::get_close, static_cast<int>(angleRange), step,
                                 turn, Plane(PlayerPos), Plane(here), Vector2(std::sin(yaw), std::cos(yaw)));
  const animals::SectorClip clip =
      animals::ClipToSector(Plane(PlayerPos), PlayerYRotation, angleMovein, Plane(here), raw);
  // Kept for the next move, which turns the animal round first if this is set.
  hitRange = clip.hitRange;
  inrange = clip.inrange;
  // Only logged; the clipped target is used all the same.
  if (!clip.joined) {
    engine::Log::Error("hit join not join {}   {}   {}   {}   {}   {}  anyway: ({}, {})",
                       gameObject()->name(), clip.leftJoin, clip.rightJoin, clip.segmentText, clip.leftText,
                       clip.rightText, engine::FormatNumber(clip.rightPoint.x),
                       engine::FormatNumber(clip.rightPoint.y));
  }
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(engine::Ray(Vector3(clip.target.x, 2000, clip.target.y), Vector3::down()), hit,
                               10000)) {
    return hit.point;
  }
  engine::Log::Error("在场景中跑出去了");
  // With no ground below the target, a fixed far point is returned and the log says the animal ran
  // out of the scene. Callers learn of trouble only through SetDestination's result.
  return Vector3(2000, 2000, 2000);
}

// An id without a table row yields an empty string, as in the other text getters, so callers need
// no null test.
std::string GroundAniBase::chineseName() const {
  return Row() != nullptr ? Row()->chineseName : std::string();
}
std::string GroundAniBase::englishName() const {
  return Row() != nullptr ? Row()->englishName : std::string();
}
std::string GroundAniBase::describe() const { return Row() != nullptr ? Row()->describe : std::string(); }
bool GroundAniBase::isbird() const { return Row() != nullptr && Row()->bird; }
std::string GroundAniBase::prefabName() const { return Row() != nullptr ? Row()->name : std::string(); }

int GroundAniBase::money() const {
  const int table = Row() != nullptr ? Row()->money : 0;
  // Integer halving rounds down: 25 becomes 12.
  return isSmall ? table / 2 : table;
}

void GroundAniBase::OpenUI() {
  if (MyBloodUI* bar = bloodUI.Get()) bar->Open();
}

void GroundAniBase::CloseUI() { animals::CloseBar(bloodUI.Get()); }

std::string GroundAniBase::GetInfo() const {
  return animals::InfoText(_id, isSmall ? "  (little)\n" : "\n", money());
}

// Read from the table row, whereas EnemyFlee decides by the animal's own _atkHp.
int GroundAniBase::GetEnemyAttackRatio() const { return Row() != nullptr ? Row()->attackRatio : 0; }

void GroundAniBase::EnemyFlee() {
  if (state_ != AnimalState::wander) return;
  const float f = static_cast<float>(_fleeHp), a = static_cast<float>(_atkHp);
  const float h = static_cast<float>(_currentHp), M = static_cast<float>(_maxHp);
  // The thresholds are percentages of full health. With flee 50, attack 20 and a maximum of 200,
  // it flees strictly between 40 and 100. If attack is at or above flee, say 60 and 30, it flees
  // at 60 or less. Otherwise it just runs.
  const bool flee = a >= f ? h <= f / 100 * M : (a / 100 * M < h && h < f / 100 * M);
  ChangeState(flee ? AnimalState::flee : AnimalState::run);
}

void GroundAniBase::EnemyRunAttack() {
  // Only a wandering animal can start a charge, so one already fleeing, hit or charging ignores
  // the call.
  if (state_ != AnimalState::wander) return;
  ChangeState(AnimalState::runtoattack);
}

engine::GameObject* GroundAniBase::body() const { return animals::FindBody(*this, _body); }

engine::Material* GroundAniBase::normalmat() const { return _normalmat.Get(); }

engine::Material* GroundAniBase::nightvisionmat() const {
  return animals::NightVisionCopy(_nightvisionmat, nightMaterial_, _normalmat.Get());
}

void GroundAniBase::TurnToNightVisionMode() { animals::SetBodyMaterial(body(), nightvisionmat()); }

void GroundAniBase::TurnToNormalMode() { animals::SetBodyMaterial(body(), _normalmat.Get()); }

void GroundAniBase::DisableSelf() {
  // Read by OnReachPoint when a charge arrives; Init sets it again.
  act = false;
  animals::DisableBodyColliders(this);
}
