/*
 * Fills a battle level in Start, then drives it from a routine that wakes at the end of each
 * frame. The routine idles until OnStart has marked the arrival as begun and the game state is
 * Battle. It then runs showplanetime down through ArrivalStep, and ArrivalEnd hands over to
 * movecamera, which ground levels skip. gamestate steers the flight: 0 moves the player, 1 halts
 * it and 2, set by gameend, ties the view to the plane's camera anchor. Scene references are
 * handles tested at the point of use, so an unset one skips its step.
 */
#include "battle/WaveManager.h"

#include <cstdio>

#include "animals/AnmBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/IEnemyInfo.h"
#include "battle/FieldHandOver.h"
#include "battle/GameManager.h"
#include "battle/IBattleDisplay.h"
#include "battle/PropBase.h"
#include "data/MyData.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector3;

namespace {

engine::Camera* SceneCameraOrNull() {
  GameObject* go = GameObject::Find("SceneCamera");
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}

// Prefers an animator on the object itself and falls back to one among its children. A null object
// is ignored silently, a missing animator is logged.
void SetTriggerOn(GameObject* go, const char* trigger) {
  if (!go) return;
  engine::Animator* animator = go->GetComponent<engine::Animator>();
  if (!animator) animator = go->GetComponentInChildren<engine::Animator>(true);
  if (animator) {
    animator->SetTrigger(trigger);
  } else {
    Log::Error("The plane '{}' has no animator for the trigger \"{}\"", go->name(), trigger);
  }
}

}  // namespace

void WaveManager::Awake() {
  instance_ = this;
  AnmBaseList.clear();
  if (Transform* box = EnemyBody.Get()) {
    // Only the mesh is switched off: the box's position and scale still define the spawn area.
    if (auto* mesh = box->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  }
  // Start raises this share on ground levels, which works because Awake comes before Start.
  moneybili = 0.03f;
  lasttime = 20;
}

void WaveManager::OnDestroy() {
  // Another manager may already have registered itself, and its entry must survive the end of this
  // one.
  if (instance_.Get() == this) instance_ = nullptr;
}

void WaveManager::OnEnable() {
  // This saved mask is what OnDisable and DoRenderScene put back.
  if (engine::Camera* cam = SceneCameraOrNull()) camcullmask = cam->cullingMask;
  // The per-frame step runs after rendering. A routine outlives a mere disable, so the one of an
  // earlier enable is stopped first: two would fly the player at double speed.
  StopCoroutine(frameLoop_);
  frameLoop_ = StartCoroutine(EndOfFrameLoop());
}

void WaveManager::OnDisable() {
  StopCoroutine(frameLoop_);
  frameLoop_ = {};
  // Undoes a NotRenderScene still in force. Otherwise the next OnEnable would save a mask of 0 and
  // the scene would stay undrawn.
  if (engine::Camera* cam = SceneCameraOrNull()) cam->cullingMask = camcullmask;
}

void WaveManager::Start() {
  GameManager* gm = GameManager::Instance();
  // addnewenemy adds to this sum, so it has to be reset before the first spawn.
  sumAttack = 0;
  Log::Info("当前关卡 : {}", gm->nowLevel);
  const LevelType type = GameManager::Leveltype();
  // Shared by all the spawn loops: the first failed spawn ends its loop and also skips the
  // ammunition boxes below. Weather and light are still picked.
  bool spawned = true;
  // A level no animal qualifies for gets none (with the error line) and goes on with the boxes
  // and the weather; a missing resource stops the start here.
  const bool animals = type == LevelType::plain || type == LevelType::ground ? LevelHasAnimals() : false;
  switch (type) {
    case LevelType::plain:
      for (int i = 0; i < 40 && spawned && animals; ++i) spawned = addnewenemy(true);
      break;
    case LevelType::ground:
      // Must precede the spawns, since addnewenemy applies the share at once. An animal worth 150
      // adds 30 here, but 4 at the 0.03 set in Awake.
      moneybili = 0.2f;
      for (int i = 0; i < 8 && spawned && animals; ++i) spawned = addnewenemy(true);
      IsTask = false;
      break;
    case LevelType::target:
      for (int i = 0; i < 100 && spawned; ++i) spawned = AddProp(PropType::target);
      IsTask = false;
      break;
    case LevelType::special: break;
  }
  TaskMaxNumber = 3;
  if (type != LevelType::ground) {
    for (int i = 0; i < 3 && spawned; ++i) spawned = AddProp(PropType::BulletBox);
  }
  setrinder();
  // The flight never runs on ground levels, not even this first step.
  if (type != LevelType::ground) movecamera();
}

// ---- spawning ----

const MyEnemyData* WaveManager::DrawEnemy(int atkMax) const {
  // The draw below only ends when some animal qualifies.
  if (!MyData::HasEnemyWithAtkAtMost(atkMax)) return nullptr;
  // Draws ids until one fits, so ids without a row and animals above atkMax are simply drawn again
  // and all fitting rows are equally likely. With atkMax 2 and rows of atk 1, 2 and 3, the third
  // is rejected and the other two share the chance evenly.
  const int maxId = MyData::EnemyMaxID();
  for (;;) {
    const int id = engine::Random::Range(0, maxId + 1);
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    if (!row || row->atk > atkMax) continue;
    return row;
  }
}

// Checks the level row before the animal table because atkMax comes from that row. Each of the two
// failures logs its own line.
bool WaveManager::LevelHasAnimals() const {
  const int levelId = GameManager::Instance()->nowLevel;
  auto level = MyData::GetSceneDataByID(levelId);
  if (!level) {
    Log::Error("Level {}: {}; no animal spawned", levelId, level.error());
    return false;
  }
  if (!MyData::HasEnemyWithAtkAtMost(level.value()->atkMax)) {
    Log::Error("Level {}: no animal of the table has a danger class of at most {}; no animal spawned", levelId,
               level.value()->atkMax);
    return false;
  }
  return true;
}

bool WaveManager::addnewenemy(bool IsNewMAP) {
  if (!LevelHasAnimals()) return false;
  GameManager* gm = GameManager::Instance();
  // value() can be taken without a test here because LevelHasAnimals has just confirmed the level
  // row.
  const MyEnemyData* row = DrawEnemy(MyData::GetSceneDataByID(gm->nowLevel).value()->atkMax);
  if (!row) return false;
  const Vector3 p = GetAScenePosition(IsNewMAP);
  const std::string path =
      row->bird ? std::string(kBirdFolder) + row->name : std::string(kGroundFolder) + row->name + "_fixed";
  // Ground animals load a resource with "_fixed" after the table name, birds one with the plain
  // name. A new table row needs a resource named to match.
  GameObject* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    Log::Error("The animal resource \"{}\" cannot be created", path);
    return false;
  }
  GameObject* copy = engine::Object::Instantiate(prefab);
  AnmBase* animal = nullptr;
  float y = p.y;
  float s = 1;
  if (row->bird) {
    auto* bird = copy->GetComponent<GroundAniBirdBase>();
    if (!bird) bird = copy->AddComponent<GroundAniBirdBase>();
    bird->size = engine::Random::Range(0.5f, 1.5f);
    bird->SetData(*row, EnemyBody.Get());
    // A prefab may still carry a component of the type named "BirdBase". Its bloodUI is handed to
    // the new behaviour before the old component is destroyed; the other order would read from an
    // object already given up.
    if (engine::Component* old = FieldHandOver::FindByTypeName(*copy, "BirdBase")) {
      FieldHandOver::Copy(*old, *bird, {"bloodUI"});
      engine::Object::Destroy(old);
    }
    // Birds ignore the ground height found by the ray and get an absolute height of 30 to 59.
    // Their scale is a separate whole number from 1 to 4, not derived from size.
    y = static_cast<float>(engine::Random::Range(30, 60));
    s = static_cast<float>(engine::Random::Range(1, 5));
    animal = bird;
  } else {
    auto* ground = copy->GetComponent<GroundAniBase2>();
    if (!ground) ground = copy->AddComponent<GroundAniBase2>();
    ground->size = engine::Random::Range(0.5f, 1.5f);
    ground->SetData(*row, EnemyBody.Get());
    if (engine::Component* old = FieldHandOver::FindByTypeName(*copy, "GroundAniBase")) {
      // Same hand-over as for birds, but ground animals also take their audio fields across.
      FieldHandOver::Copy(*old, *ground,
                          {"bloodUI", "footStepAudio", "otherAudio", "randomRoar", "hitedSound", "deathSound",
                           "attackSound", "footStepSound"});
      engine::Object::Destroy(old);
    }
    // Ground animals scale with their drawn size: 0.5 to 1.5 becomes 2.5 to 7.5.
    s = ground->size * 5;
    animal = ground;
  }
  AnmBaseList.emplace_back(animal);
  Transform* t = copy->transform();
  t->SetLocalScale(Vector3::zero());
  t->SetPosition(Vector3(p.x, y, p.z));
  t->SetLocalScale(Vector3(s, s, s));
  t->SetRotation(engine::Quaternion::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0));
  // The cast truncates for each animal, not once for the total: two animals worth 150 at a share
  // of 0.03 add 4 + 4 = 8, not 9.
  sumAttack += static_cast<int>(moneybili * static_cast<float>(row->money));
  return true;
}

bool WaveManager::AddProp(PropType type) {
  const std::string path = std::string(kPropFolder) + PropTypeName(type);
  GameObject* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    Log::Error("The prop resource \"{}\" cannot be created", path);
    return false;
  }
  GameObject* copy = engine::Object::Instantiate(prefab);
  // The behaviour is looked up by its base type, so any prop class derived from PropBase will do.
  // It is listed before OnAdd runs.
  PropBase* prop = copy->GetComponent<PropBase>();
  if (!prop) {
    Log::Error("The prop \"{}\" has no prop behaviour", path);
    return false;
  }
  PropList.emplace_back(prop);
  prop->OnAdd(type);
  return true;
}

Vector3 WaveManager::GetAScenePosition() const {
  Transform* box = EnemyBody.Get();
  const Vector3 centre = box ? box->position() : Vector3::zero();
  const Vector3 size = box ? box->localScale() : Vector3::zero();
  // Both draws happen in this order even without a box, so the sequence does not depend on it.
  const float r1 = engine::Random::Range(-0.5f, 0.5f);
  const float r2 = engine::Random::Range(-0.5f, 0.5f);
  // The box's local scale serves as its side lengths, so a draw of ±0.5 reaches its faces. With
  // centre.x 10, size.x 40 and r1 0.25, x is 10 + 40 * 0.25 = 20. Without a box the result is the
  // origin.
  return Vector3(centre.x + size.x * r1, 0, centre.z + size.z * r2);
}

Vector3 WaveManager::GetAScenePosition(bool IsNew) const {
  Vector3 p = GetAScenePosition();
  if (!IsNew) {
    Transform* box = EnemyBody.Get();
    const Vector3 centre = box ? box->position() : Vector3::zero();
    const Vector3 size = box ? box->localScale() : Vector3::zero();
    p.z = centre.z + size.z * 0.5f - 10;
  }
  engine::RaycastHit hit;
  // The ray starts at height 0 and points down, so it finds ground below that height.
  if (engine::Physics::Raycast(Vector3(p.x, 0, p.z), Vector3::down(), hit)) return hit.point;
  return Vector3::zero();
}

// ---- cries and animals ----

void WaveManager::CryRange(int clase, int& first, int& last) {
  switch (clase) {
    case 0: first = 0, last = 2; break;
    case 1: first = 3, last = 6; break;
    case 2: first = 7, last = 13; break;
    case 3: first = 14, last = 14; break;
    // An unknown class falls back to clip 0 rather than failing.
    default: first = 0, last = 0; break;
  }
}

engine::AudioClip* WaveManager::GetCry(int clase) const {
  int first = 0;
  int last = 0;
  CryRange(clase, first, last);
  // The upper bound of the integer draw is exclusive, hence last + 1: class 1 draws from Range(3,
  // 7) and gets 3 to 6. Class 3 has the single index 14, so serving all classes takes at least 15
  // clips.
  const int index = engine::Random::Range(first, last + 1);
  if (index < 0 || static_cast<size_t>(index) >= audiolist.size()) {
    Log::Error("WaveManager: no cry {} for class {} ({} clips)", index, clase, audiolist.size());
    return nullptr;
  }
  return audiolist[static_cast<size_t>(index)].Get();
}

std::vector<Transform*> WaveManager::GetAllEnemy() const {
  std::vector<Transform*> out;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    if (child->gameObject()->GetComponent<IEnemyInfo>()) out.push_back(child);
  }
  return out;
}

std::vector<Transform*> WaveManager::GetAllAliveEnemy() const {
  std::vector<Transform*> out;
  for (Transform* t : GetAllEnemy()) {
    // The component needs no null test because GetAllEnemy returns only children that carry it.
    if (t->gameObject()->GetComponent<IEnemyInfo>()->state() != AnimalState::die) out.push_back(t);
  }
  return out;
}

// ---- weather and light ----

void WaveManager::SetEffect(const engine::Handle<engine::ParticleSystem>& effect, bool on) {
  // Toggles the whole game object of the effect, so other components on it go on and off as well.
  if (engine::ParticleSystem* ps = effect.Get()) ps->gameObject()->SetActive(on);
}

// Picks the weather from one draw of 0 to 99: below 50 is clear, the next 20 values rain, the next
// 20 snow and the last 10 sand. Because all three effects are set from the same number, at most
// one is on. Levels up to 3 stay clear and only vary the light.
void WaveManager::setrinder() {
  if (GameManager::Instance()->nowLevel <= 3) {
    SetEffect(rain, false);
    SetEffect(snow, false);
    SetEffect(sand, false);
    setLight();
    return;
  }
  const int a = engine::Random::Range(0, 100);
  SetEffect(rain, a >= 50 && a < 70);
  SetEffect(snow, a >= 70 && a < 90);
  SetEffect(sand, a >= 90);
  if (a < 50) {
    setLight();
  } else if (a < 70) {
    downlight(0.8f);
    setLight();
  } else if (a < 90) {
    downlight(0.65f);
    setLight();
  } else {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = engine::Color(0.5882353f, 0.47843137f, 0.36078432f, 1.0f);
    // The negative start puts the beginning of the fog behind the viewer. With linear fog, even
    // things at distance 0 are tinted by 55 / 455, about 12 %. The other weathers leave the fog
    // settings untouched.
    engine::RenderSettings::fogStartDistance = -55;
    engine::RenderSettings::fogEndDistance = 400;
    downlight(0.65f);
  }
}

// Scales the current colour in place, so repeated calls compound: 0.8 twice leaves 0.64. Alpha is
// not changed.
void WaveManager::downlight(float val) {
  engine::Light* light = mainLight.Get();
  if (!light) return;
  light->color.r *= val;
  light->color.g *= val;
  light->color.b *= val;
}

void WaveManager::setLight() {
  // The two negative draws mean "keep the light's present colour". With 4 colours in the list that
  // is 2 draws out of 6; with an empty list it is every draw, so the index below stays in range.
  const int i = engine::Random::Range(-2, static_cast<int>(LightColor.size()));
  if (i < 0) return;
  if (engine::Light* light = mainLight.Get()) light->color = LightColor[static_cast<size_t>(i)];
}

void WaveManager::NotRenderScene() {
  for (const auto& l : lights) {
    if (engine::Light* light = l.Get()) light->SetEnabled(false);
  }
  // A mask of 0 selects no layer, so the camera draws none of the scene's objects.
  if (engine::Camera* cam = SceneCameraOrNull()) cam->cullingMask = 0;
}

void WaveManager::DoRenderScene() {
  for (const auto& l : lights) {
    if (engine::Light* light = l.Get()) light->SetEnabled(true);
  }
  // Restores the mask saved by OnEnable, not one that was set between then and NotRenderScene.
  if (engine::Camera* cam = SceneCameraOrNull()) cam->cullingMask = camcullmask;
}

void WaveManager::SetTargetNumber(int value) {
  // The number is stored even when no display exists yet; the display is only told of it.
  targetnumber = value;
  if (IBattleDisplay* display = IBattleDisplay::Current()) display->set_head2_money(value);
}

// ---- arrival, flight, departure ----

Transform* WaveManager::ViewRig() const {
  if (Transform* rig = viewRig.Get()) return rig;
  GameObject* go = GameObject::Find("SceneCamera");
  return go ? go->transform() : nullptr;
}

// Copies the anchor's whole pose onto the rig, and does nothing unless both exist. Call it after
// moving the plane, or an anchor that travels with the plane is followed one step late.
void WaveManager::FollowPlaneCamera() {
  Transform* rig = ViewRig();
  GameObject* anchor = PlaneModuleCamer.Get();
  if (!rig || !anchor) return;
  rig->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
}

void WaveManager::OnStart() {
  // Releases EndOfFrameLoop, which until now has only been waiting.
  arrivalStarted_ = true;
  // Hidden, but still needed: movecamera reads its position as the end of the path.
  if (GameObject* end = JiChangCamera.Get()) end->SetActive(false);
  GameObject* plane = PlaneModule.Get();
  GameObject* player = Player.Get();
  if (GameManager::Leveltype() == LevelType::ground) {
    SetTriggerOn(plane, "start3");
  } else {
    if (plane && player) plane->transform()->SetPosition(player->transform()->position());
    // The draw covers 0 to 99 and 50 is included, so "start2" gets 51 of 100 cases.
    SetTriggerOn(plane, engine::Random::Range(0, 100) <= 50 ? "start2" : "start");
  }
  // The player stays inactive until ArrivalEnd turns it on again.
  if (player) player->SetActive(false);
  if (engine::AudioSource* audio = planeaudio.Get()) audio->Play();
}

engine::Routine WaveManager::EndOfFrameLoop() {
  for (;;) {
    co_await engine::WaitForEndOfFrame();
    // Each continue leads back to the wait above, so a paused or unstarted battle costs one test
    // per frame and does not spin.
    if (!arrivalStarted_ || GameManager::Instance()->gameState != GameState::Battle) continue;
    if (!arrivalOver_) {
      if (showplanetime >= 0) ArrivalStep(engine::Time::deltaTime());
      // The step that ends the arrival stops here too, so the flight begins one frame later.
      continue;
    }
    if (GameManager::Leveltype() != LevelType::ground) movecamera();
  }
}

// Runs the arrival clock and, except on ground levels, pushes the plane along z. At the default 5
// s and speed 10 the plane covers about 50 units.
void WaveManager::ArrivalStep(float dt) {
  showplanetime -= dt;
  if (GameManager::Leveltype() != LevelType::ground) {
    if (GameObject* plane = PlaneModule.Get()) {
      Transform* t = plane->transform();
      t->SetPosition(t->position() + Vector3(0, 0, speed * dt));
    }
  }
  FollowPlaneCamera();
  if (showplanetime < 0) ArrivalEnd();
}

void WaveManager::ArrivalEnd() {
  // Set first and never cleared here, so the loop does not come back to the arrival.
  arrivalOver_ = true;
  GameObject* player = Player.Get();
  GameObject* plane = PlaneModule.Get();
  Transform* rig = ViewRig();
  if (player) player->SetActive(true);
  if (GameManager::Leveltype() != LevelType::ground) {
    if (player && plane) {
      // Once parented, the plane rides along with the player, including the jump to the flight
      // position just below. Its local position is set after the parenting because it is relative
      // to the new parent.
      plane->transform()->SetParent(player->transform(), true);
      plane->transform()->SetLocalPosition(Vector3(-3, 0, 0));
    }
    if (player) {
      Transform* t = player->transform();
      // Only z is kept from the arrival; x is fixed and the height is drawn from 40 to 99.
      t->SetPosition(Vector3(-20, static_cast<float>(engine::Random::Range(40, 100)), t->position().z));
    }
    UIManager::Instance()->PushPanel(UIPanelType::RPGPanel);
    // Rotation alone is enough, since movecamera writes the rig's position each flight step and
    // leaves its rotation alone. The quarter turn makes the view face sideways to the flight along
    // z.
    if (rig) rig->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  } else {
    UIManager::Instance()->PushPanel(UIPanelType::RPGPanel);
    if (rig && player) {
      Transform* t = player->transform();
      // Ground levels never run movecamera, so the rig needs its final position here as well as
      // its rotation.
      rig->SetPositionAndRotation(t->position(), t->rotation() * engine::Quaternion::Euler(0, 90, 0));
    }
    if (plane) plane->SetActive(false);
  }
}

void WaveManager::movecamera() {
  // Tested before the player and the end marker are needed, so the departure view works without
  // them.
  if (gamestate == 2) {
    FollowPlaneCamera();
    return;
  }
  if (gamestate == 1) return;
  const float dt = engine::Time::deltaTime();
  GameObject* player = Player.Get();
  GameObject* end = JiChangCamera.Get();
  if (!player || !end) return;
  Transform* pt = player->transform();
  pt->SetPosition(pt->position() + Vector3(0, 0, speed * dt));
  // A marker at z = 1000 ends the flight at z = 900.
  const float endZ = end->transform()->position().z - kPathEndMargin;
  if (pt->position().z > endZ) {
    GameManager::Instance()->GameExit();
    // Makes later calls return early, so GameExit is requested once. The rest of this step still
    // runs and places the view.
    gamestate = 1;
  }
  if (Transform* rig = ViewRig()) rig->SetPosition(pt->position());
  const LevelType type = GameManager::Leveltype();
  if (type == LevelType::plain || type == LevelType::special) {
    // Time left follows from the distance, not from a clock: endZ 900, player at 300 and speed 10
    // give 60 s, shown as "01:00". Once past the end it is held at 0.
    const float left = (endZ - pt->position().z) / speed;
    lasttime = left > 0 ? left : 0;
    if (IBattleDisplay* display = IBattleDisplay::Current()) display->SetLastTimeText(FormatMinutesSeconds(lasttime));
  } else if (type == LevelType::target) {
    // Target levels count down from the 20 s set in Awake. The player moves along the path
    // meanwhile, so reaching its end also stops the level.
    lasttime -= dt;
    if (lasttime <= 0) {
      UIManager::Instance()->PopPanel("BattlePanel(Clone)");
      if (IBattleDisplay* display = IBattleDisplay::Current()) StartCoroutine(display->waitsuccess());
      gamestate = 1;
    } else if (IBattleDisplay* display = IBattleDisplay::Current()) {
      display->SetTargetTimeText(FormatSecondsHundredths(lasttime));
    }
  }
}

void WaveManager::gameend() {
  gamestate = 2;
  SetTriggerOn(PlaneModule.Get(), "end");
  Transform* rig = ViewRig();
  if (!rig) return;
  if (auto* cam = rig->gameObject()->GetComponent<engine::Camera>()) cam->SetEnabled(true);
  // GetChild(0) below needs at least one child.
  if (rig->childCount() == 0) return;
  // The child to go is the weapon. A rig that carries other things (weather that follows the
  // view) keeps them even when the weapon is not its first child.
  GameObject* weapon = GameManager::Instance()->gunObj.Get();
  // Only a weapon hanging directly on the rig is matched; otherwise the first child is removed in
  // its place.
  if (weapon && weapon->transform()->parent() == rig) {
    engine::Object::Destroy(weapon);
  } else {
    engine::Object::Destroy(rig->GetChild(0)->gameObject());
  }
}

std::string WaveManager::FormatMinutesSeconds(float seconds) {
  // Fractions are cut, not rounded: 125.9 gives "02:05". Zero, negative and NaN input all fail the
  // test and give "00:00".
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

std::string WaveManager::FormatSecondsHundredths(float seconds) {
  // Written as a negation so that NaN becomes 0 too, before the casts.
  if (!(seconds > 0)) seconds = 0;
  const int whole = static_cast<int>(seconds) % 60;
  // Both parts are cut from the same value: 12.345 gives "12:34". Whole minutes are dropped, so
  // 75.5 reads "15:50".
  const int hundredths = static_cast<int>(seconds * 100.0f) % 100;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", whole, hundredths);
  return text;
}

// frameLoop_, the two arrival flags and OnDeathEvent are not registered; they exist only at run
// time.
void WaveManager::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("EnemyBody", EnemyBody);
  r.Field("JiChangCamera", JiChangCamera);
  r.Field("Player", Player);
  r.Field("PlaneModule", PlaneModule);
  r.Field("PlaneModuleCamer", PlaneModuleCamer);
  r.Field("planeaudio", planeaudio);
  r.Field("LightColor", LightColor);
  r.Field("mainLight", mainLight);
  r.Field("rain", rain);
  r.Field("snow", snow);
  r.Field("sand", sand);
  r.Field("audiolist", audiolist);
  r.Field("lights", lights);
  r.Field("showplanetime", showplanetime);
  r.Field("viewRig", viewRig);
  r.Field("sumAttack", sumAttack);
  r.Field("moneybili", moneybili);
  r.Field("speed", speed);
  r.Field("lasttime", lasttime);
  r.Field("IsTask", IsTask);
  r.Field("TaskNumber", TaskNumber);
  r.Field("TaskMaxNumber", TaskMaxNumber);
  r.Field("targetnumber", targetnumber);
  r.Field("gamestate", gamestate);
  r.Field("camcullmask", camcullmask);
  r.Field("AnmBaseList", AnmBaseList);
  r.Field("PropList", PropList);
}
