/*
 * Flies a bird along a list of closely spaced points. SetBirdEnemyData has to run before SetBird,
 * because SetBird ends in Init, which fills the health from _maxHp and queues the first two way
 * points. Update then walks the points at the current speed; when they run out, GetWanderPosition
 * picks a target and AddNextWanderPoint lays the points to it. A hit or EnemyFlee throws the
 * remaining path away and switches to the flee speed. At health 0, Death pays the kill, stops the
 * walk and starts the coroutine that drops the body.
 */
#include "animals/BirdBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace {

// The result's y holds the world z, which is why headings below are taken as atan2(x, y) of such a
// vector.
Vector2 Plane(const Vector3& v) { return {v.x, v.z}; }

std::string Text(const Vector3& v) {
  return fmt::format("({}, {}, {})", engine::FormatNumber(v.x), engine::FormatNumber(v.y),
                     engine::FormatNumber(v.z));
}
std::string Text(const Vector2& v) {
  return fmt::format("({}, {})", engine::FormatNumber(v.x), engine::FormatNumber(v.y));
}

}  // namespace

void BirdBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("_score", _score);
  r.Field("_fleeHp", _fleeHp);
  r.Field("_atkHp", _atkHp);
  r.Field("_maxHp", _maxHp);
  r.Field("_id", _id);
  r.Field("_state", _state);
  r.Field("audioSource", audioSource);
  r.Field("randomRoar", randomRoar);
  r.Field("hitedSound", hitedSound);
  r.Field("deathSound", deathSound);
  r.Field("bloodUI", bloodUI);
  r.Field("wanderSpeed", wanderSpeed);
  r.Field("fleeSpeed", fleeSpeed);
  r.Field("flyspeedwithflyanispeed", flyspeedwithflyanispeed);
  r.Field("minLength", minLength);
  r.Field("maxLength", maxLength);
  r.Field("centerPos", centerPos);
  r.Field("PlayerYRotation", PlayerYRotation);
  r.Field("angleMovein", angleMovein);
  r.Field("angleRange", angleRange);
  r.Field("minflyLength", minflyLength);
  r.Field("maxflyLength", maxflyLength);
  r.Field("_currentHp", _currentHp);
  r.Field("_currentflyspeed", _currentflyspeed);
  r.Field("_normalmat", _normalmat);
  r.Field("_nightvisionmat", _nightvisionmat);
  r.Field("_body", _body);
  r.Field("ToMovePoints", ToMovePoints);
  r.Field("beforeVector", beforeVector);
  r.Field("mpf", mpf);
  r.Field("every_tinystep_dir", every_tinystep_dir);
  r.Field("moveOnPoints", moveOnPoints);
  r.Field("timetolastmove", timetolastmove);
  r.Field("hitRange", hitRange);
  r.Field("inrange", inrange);
}

void BirdBase::Awake() {
  if (engine::GameObject* b = body()) {
    // Read before any switch to night vision, since the night copy takes its texture from this
    // material and TurnToNormalMode puts it back.
    if (auto* r = b->GetComponent<engine::Renderer>()) _normalmat = r->sharedMaterial();
  }
}

const MyEnemyData* BirdBase::Row() const { return MyData::GetEnemyDataByID(_id); }
engine::Animator* BirdBase::Anim() const { return GetComponentInChildren<engine::Animator>(true); }

void BirdBase::Trigger(const char* name) {
  if (engine::Animator* a = Anim()) a->SetTrigger(name);
}

void BirdBase::Play(engine::AudioClip* clip) {
  engine::AudioSource* s = audioSource.Get();
  if (s == nullptr || clip == nullptr) return;
  s->clip = clip;
  s->Play();
}

void BirdBase::SetBirdEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id) {
  _score = score, _fleeHp = fleeHp, _atkHp = atkHp, _maxHp = maxHp, _id = id;
}

void BirdBase::SetBird(float minL, float maxL, const Vector3& centre, float height, float turnRange,
                       float minFly, float maxFly, float playerYaw) {
  minLength = minL, maxLength = maxL, centerPos = centre, angleRange = turnRange;
  minflyLength = minFly, maxflyLength = maxFly, PlayerYRotation = playerYaw;
  // Yaw is measured from +z towards +x: 0 degrees points along z and 90 along x, hence sin for x
  // and cos for z. The random part spreads birds up to 40 degrees to either side of the player's
  // view.
  const float theta = (playerYaw + static_cast<float>(Random::Range(-40, 40))) * engine::Mathf::Deg2Rad;
  const float distance = Random::Range(minL, maxL);
  // The position has to be set before Init, which starts the path from it.
  transform()->SetPosition(centre + Vector3::up() * height +
                           Vector3(std::sin(theta), 0, std::cos(theta)) * distance);
  Init();
}

void BirdBase::Init() {
  // Full health; the bar stays hidden until a hit or an aim shows it.
  _currentHp = _maxHp;
  if (MyBloodUI* bar = bloodUI.Get()) {
    if (engine::Image* fill = bar->HealthBar.Get()) fill->SetFillAmount(1.0f);
  }
  moveOnPoints = true;
  if (engine::Animator* a = Anim()) a->Play("fly", 0, 0);
  const Vector3 here = transform()->position();
  // The first point only starts the list. The second, one unit ahead within about 48 degrees of
  // the player's yaw, adds a straight leg that gives the bird a heading for later curves.
  AddNextWanderPoint(here);
  const float h = (PlayerYRotation + static_cast<float>(Random::Range(-48, 48))) * engine::Mathf::Deg2Rad;
  AddNextWanderPoint(here + Vector3(std::sin(h), 0, std::cos(h)));
  SetCurrentflyspeed(wanderSpeed);
  _state = AnimalState::wander;
}

void BirdBase::SetCurrentHp(int value) {
  _currentHp = value;
  // A maximum of 0 shows an empty bar instead of dividing by zero.
  if (MyBloodUI* bar = bloodUI.Get()) bar->SetBlood(_maxHp > 0 ? static_cast<float>(value) / _maxHp : 0.0f);
}

void BirdBase::SetCurrentflyspeed(float value) {
  _currentflyspeed = value;
  // The wing animation follows the flight speed, so changes of speed go through this method rather
  // than the field.
  if (engine::Animator* a = Anim()) a->SetFloat("flyspeed", flyspeedwithflyanispeed * value);
}

// Appends the leg to `point`. The form depends on how many way points beforeVector holds: none
// starts the list, one gives a straight leg, two give a curve from the bird's current position.
void BirdBase::AddNextWanderPoint(const Vector3& point) {
  if (beforeVector.empty()) {
    ToMovePoints.clear();
    ToMovePoints.push_back(point);
  } else if (beforeVector.size() == 1) {
    const Vector3 s = ToMovePoints.empty() ? transform()->position() : ToMovePoints.front();
    const Vector3 v = point - s;
    const float length = v.magnitude();
    // Points lie 1/mpf apart. With length 2 and mpf 10, n is 20: the loop adds points at 0.1 to
    // 1.9, and the end point itself follows. With length 0 the loop does not run, so its division
    // is never reached.
    const int n = static_cast<int>(std::floor(length * static_cast<float>(mpf)));
    for (int i = 1; i < n; ++i)
      ToMovePoints.push_back(s + v / (length * static_cast<float>(mpf)) * static_cast<float>(i));
    ToMovePoints.push_back(point);
  } else {
    const Vector3 here = transform()->position();
    std::vector<Vector2> plane;
    try {
      // The direction of the last step goes in with both ends, so the curve can continue the
      // present heading. The work is done in the ground plane; the height is put back below from
      // the bird's own position.
      MyTools::AddPointByQuadradicEquation(Plane(here), every_tinystep_dir, Plane(point), mpf, plane);
    } catch (const std::invalid_argument& e) {
      // Already at the target: the leg is that one point.
      engine::Log::Error("{}", e.what());
      plane = {Plane(point)};
    }
    for (const Vector2& p : plane) ToMovePoints.emplace_back(p.x, here.y, p.y);
    // One way point leaves and one is added, so the count stays at two and later legs are curves
    // as well.
    beforeVector.erase(beforeVector.begin());
  }
  beforeVector.push_back(point);
}

// Jumps `steps` points ahead and returns false once the list holds fewer than that. With 5 points
// and 3 steps, the bird goes to the third, 2 remain and the result is true; the next 3 steps put
// it on the last point, empty the list and return false.
bool BirdBase::MoveOnPoints(int steps) {
  engine::Transform* t = transform();
  if (!ToMovePoints.empty()) {
    const Vector3 d = ToMovePoints.front() - t->position();
    // Taken before the move, towards the next point. A zero offset keeps the old direction;
    // otherwise atan2(0, 0) would turn the bird to yaw 0.
    if (d.x != 0 || d.z != 0) every_tinystep_dir = Vector2(d.x, d.z);
  }
  bool more = true;
  if (steps > 0 && static_cast<int>(ToMovePoints.size()) >= steps) {
    t->SetPosition(ToMovePoints[static_cast<size_t>(steps - 1)]);
    ToMovePoints.erase(ToMovePoints.begin(), ToMovePoints.begin() + steps);
  } else {
    if (!ToMovePoints.empty()) t->SetPosition(ToMovePoints.back());
    ToMovePoints.clear();
    more = false;
  }
  const float yaw = std::atan2(every_tinystep_dir.x, every_tinystep_dir.y) * engine::Mathf::Rad2Deg;
  t->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  return more;
}

void BirdBase::Update() {
  if (!moveOnPoints) {
    timetolastmove = 0;
    return;
  }
  timetolastmove += engine::Time::deltaTime();
  const float t = timetolastmove * _currentflyspeed;
  const float perPoint = 1.0f / static_cast<float>(mpf);
  // Until a whole point is covered the time keeps adding up. The speed test also protects the
  // division at the end of the method.
  if (t < perPoint || _currentflyspeed <= 0) return;
  // At speed 5, mpf 10 and 0.05 s, t is 0.25 units: 2 points are walked, and the remaining 0.05
  // units go back as 0.01 s.
  const int steps = static_cast<int>(std::floor(t * static_cast<float>(mpf)));
  if (!MoveOnPoints(steps)) {
    if (randomRoar != nullptr && Random::Range(0, 3) == 0) Play(randomRoar.Get());
    // hitRange still describes the leg just finished. The half turn has to come before
    // GetWanderPosition, which reads the bird's yaw and resets the flag.
    if (hitRange) transform()->Rotate(Vector3::up(), 180.0f, engine::Space::World);
    AddNextWanderPoint(GetWanderPosition());
  }
  // What whole points did not cover carries over (in this bird's own point spacing).
  timetolastmove = (t - static_cast<float>(steps) * perPoint) / _currentflyspeed;
}

// Picks the next target from the distance to the centre, a random step length and a random turn,
// then passes it through ClipToSector. The hitRange it stores is used by Update when this leg
// ends.
Vector3 BirdBase::GetWanderPosition() {
  hitRange = false;
  const Vector3 here = transform()->position();
  const float d = Vector2::Distance(Plane(here), Plane(centerPos));
  const float step = Random::Range(minflyLength, maxflyLength);
  // The middle of the distance band decides the direction: for 20 to 60 it is 40, so a bird at 30
  // moves away from the centre and one at 50 moves closer.
  const float mid = minLength + (maxLength - minLength) / 2;
  const float factor = animals::TurnFactor(d, minLength, maxLength);
  // The spread can leave the valid range: a factor of 0.8 draws from 0.4 to 1.2, and anything
  // above 1 becomes 1.
  const float turn = std::clamp(Random::Range(factor - 0.4f, factor + 0.4f), 0.0f, 1.0f);
  const float yaw = transform()->eulerAngles().y * engine::Mathf::Deg2Rad;
  const Vector2 raw =
      MyTools::GetWanderPosition(d < mid ? Dir::run_away : Dir::get_close, static_cast<int>(angleRange), step,
                                 turn, Plane(centerPos), Plane(here), Vector2(std::sin(yaw), std::cos(yaw)));
  const animals::SectorClip clip =
      animals::ClipToSector(Plane(centerPos), PlayerYRotation, angleMovein, Plane(here), raw);
  hitRange = clip.hitRange;
  inrange = clip.inrange;
  // This case is only logged; the clipped target is still used.
  if (!clip.joined) {
    engine::Log::Error("enemy:{}             target:{}", Text(here), Text(raw));
    engine::Log::Error("{}       a:{}     b:{}    c:{}       d:{}", inrange, engine::FormatNumber(clip.left),
                       engine::FormatNumber(clip.right), engine::FormatNumber(clip.targetBearing),
                       engine::FormatNumber(clip.animalBearing));
    engine::Log::Error("hit join not join {}   {}   {}   {}   {}  anyway1: {}  anyway2: {}", clip.leftJoin,
                       clip.rightJoin, clip.segmentText, clip.leftText, clip.rightText, Text(clip.leftPoint),
                       Text(clip.rightPoint));
  }
  return Vector3(clip.target.x, here.y, clip.target.y);
}

// Replaces the rest of the path with a new leg from where the bird is now. Filling beforeVector to
// two entries makes AddNextWanderPoint take its curve branch even if the bird has barely started.
void BirdBase::ResetWanderPoint() {
  const Vector3 here = transform()->position();
  while (beforeVector.size() < 2) beforeVector.push_back(here);
  beforeVector[1] = here;
  // AddNextWanderPoint appends, so the old points have to go first or the bird would fly them
  // before turning away.
  ToMovePoints.clear();
  AddNextWanderPoint(GetWanderPosition());
}

void BirdBase::Attacked(int power) {
  if (_state == AnimalState::die) return;
  Trigger("hited");
  SetCurrentHp(std::max(0, _currentHp - power));
  if (_currentHp == 0) {
    Death();
  } else {
    Play(hitedSound.Get());
    Trigger("backtofly");
    // _fleeHp is a percentage: with a maximum of 200 and _fleeHp 30, the bird counts as badly hurt
    // at 60 health or less.
    if (_maxHp > 0 &&
        static_cast<float>(_currentHp) / static_cast<float>(_maxHp) <= static_cast<float>(_fleeHp) / 100.0f) {
      // The new band's middle is 205, so a bird closer than that picks targets away from the
      // centre, with long legs. It has to be set before ResetWanderPoint, which chooses the next
      // target from it, and it stays for the rest of the bird's life.
      minflyLength = 20, maxflyLength = 50, minLength = 200, maxLength = 210;
    }
    ResetWanderPoint();
  }
  SetCurrentflyspeed(fleeSpeed);
}

// Scares the bird without damage: it gets a new leg and the flee speed but keeps its distance
// band.
void BirdBase::EnemyFlee() {
  if (_state == AnimalState::die) return;
  Trigger("backtofly");
  ResetWanderPoint();
  SetCurrentflyspeed(fleeSpeed);
}

void BirdBase::Death() {
  if (_state == AnimalState::die) return;
  // Set before anything is paid, so a second call returns above and the kill is paid once.
  _state = AnimalState::die;
  // The head sphere too: a falling bird takes no more hits.
  for (auto* sphere : gameObject()->GetComponentsInChildren<engine::SphereCollider>(true))
    sphere->SetEnabled(false);
  const int amount = money();
  if (GameManager* game = GameManager::Instance()) game->SetNowScore(game->NowScore() + amount);
  if (WaveManager* wave = WaveManager::instance(); wave != nullptr && wave->OnDeathEvent)
    wave->OnDeathEvent(amount);
  Play(deathSound.Get());
  // Update returns early from now on, leaving the transform to the fall.
  moveOnPoints = false;
  ToMovePoints.clear();
  beforeVector.clear();
  Trigger("fall");
  const Vector3 here = transform()->position();
  engine::RaycastHit hit;
  // No ground under the bird: it falls to height 0.
  const float ground = engine::Physics::Raycast(engine::Ray(here, Vector3::down()), hit) ? hit.point.y : 0.0f;
  // The bird may be destroyed within this second, so the callback holds a handle and checks it
  // instead of using `this`.
  Invoke(
      [h = engine::Handle<BirdBase>(this)] {
        if (h) h->CloseUI();
      },
      1.0f);
  // The fall takes one second per 2.5 units: a bird 10 units above the ground needs 4 seconds.
  StartCoroutine(FallThenLie(ground, std::fabs(here.y - ground) / 2.5f));
}

engine::Routine BirdBase::FallThenLie(float groundHeight, float seconds) {
  co_await engine::MoveYTo(transform(), groundHeight, seconds).WaitForCompletion();
  // A long fall outlasts the one-second timer set in Death, so this also closes a bar opened again
  // in between.
  CloseUI();
  Trigger("grounddeath");
  co_await engine::WaitForSeconds(3.0f);
  // After 3 seconds on the ground the body sinks 3 units over 4 seconds. This move is not awaited,
  // so the coroutine ends while it is still running.
  engine::MoveYTo(transform(), transform()->position().y - 3.0f, 4.0f);
}

// The getters look the row up by _id on each call, and an id without a row gives an empty text,
// false or 0.
std::string BirdBase::chineseName() const { return Row() != nullptr ? Row()->chineseName : std::string(); }
std::string BirdBase::englishName() const { return Row() != nullptr ? Row()->englishName : std::string(); }
std::string BirdBase::describe() const { return Row() != nullptr ? Row()->describe : std::string(); }
bool BirdBase::isbird() const { return Row() != nullptr && Row()->bird; }
std::string BirdBase::prefabName() const { return Row() != nullptr ? Row()->name : std::string(); }
int BirdBase::money() const { return Row() != nullptr ? Row()->money : 0; }

void BirdBase::OpenUI() {
  if (MyBloodUI* bar = bloodUI.Get()) bar->Open();
}
// CloseBar also accepts a bar already marked for destruction, which matters because this runs
// late, from Death's timer and the fall coroutine.
void BirdBase::CloseUI() { animals::CloseBar(bloodUI.Get()); }

std::string BirdBase::GetInfo() const { return animals::InfoText(_id, "\n", money()); }
int BirdBase::GetEnemyAttackRatio() const { return Row() != nullptr ? Row()->attackRatio : 0; }

engine::GameObject* BirdBase::body() const { return animals::FindBody(*this, _body); }

engine::Material* BirdBase::normalmat() const { return _normalmat.Get(); }

engine::Material* BirdBase::nightvisionmat() const {
  // The copy is made on the first successful call and owned by nightMaterial_, so this bird's
  // texture does not show on others.
  return animals::NightVisionCopy(_nightvisionmat, nightMaterial_, _normalmat.Get());
}

void BirdBase::TurnToNightVisionMode() { animals::SetBodyMaterial(body(), nightvisionmat()); }

// Without a material stored by Awake this does nothing, and the body keeps what it wears.
void BirdBase::TurnToNormalMode() { animals::SetBodyMaterial(body(), _normalmat.Get()); }
