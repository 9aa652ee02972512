/*
 * Builds the weapon prefabs in code and registers a builder for each under its resource path: hit
 * effects, the bullet, the rocket and one rig per row of the weapon table. A rig is a camera with
 * the gun hung from it, driven by an animator whose state names WeaponPoseDriver reads. Bullets
 * load the effects by path and rigs load the bullet or rocket, so these are registered in that
 * order. Materials, projectile meshes and overlay sprites are function statics shared by all the
 * objects that use them.
 */
#include "content/weapons/WeaponRigs.h"

#include <memory>
#include <string>
#include <vector>

#include "content/weapons/WeaponModels.h"
#include "content/weapons/WeaponRange.h"
#include "content/weapons/WeaponPoseDriver.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "services/AssetManager.h"
#include "weapons/BulletCameraController.h"
#include "weapons/BulletScript.h"
#include "weapons/CameraControl.h"
#include "weapons/CameraNightVisionManager.h"
#include "weapons/Parabola.h"
#include "weapons/RPG_Bullet.h"
#include "weapons/WeaponScript.h"
#include "weapons/WeaponScriptRPG.h"

namespace content::weapons {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// These paths are lookup keys: the builders below register under them and load by them, so both
// sides must use the same constant.
constexpr const char* kBulletPath = "Prefabs/Weapons/Bullet_Prefab";
constexpr const char* kRocketPath = "Prefabs/Weapons/Rocket";
constexpr const char* kDustPath = "Prefabs/Weapons/HitDust";
constexpr const char* kDeathPath = "Prefabs/Weapons/KillBurst";
constexpr const char* kBloodPath = "被打中";
constexpr int kLayerUI = 5;
// Layer given to the rocket's trajectory object in BuildRig.
constexpr int kLayerArc = 13;

// One row of the weapon table as its rig is built.
struct RigSpec {
  // Names the prefab, its animator controller and its meshes, so it must differ from row to row.
  // Rows are copied into callbacks with this bare pointer, so it must stay a string literal.
  const char* prefab;
  GunStyle style;
  // Chooses timings, offsets and scripts, while style.kind chooses the mesh. The two are set
  // separately and have to agree in each row.
  WeaponPoseDriver::Kind pose;
  // Scope picture (rifles) or sight zoom (open sights), degrees.
  float scopeFov = 30.0f;
  // Number of pellet spawn points around the muzzle; 0 creates none.
  int pellets = 0;
  // Rounds per automatic burst; 0 leaves automatic fire off.
  int burst = 0;
  bool chambering = true;  // the weapon has a "_上膛" clip for the bolt or pump event
};

// The row order is the weapon id: RegisterWeaponPrefabs hands the names on in this order, so a row
// inserted in the middle renumbers those after it.
std::vector<RigSpec> Specs() {
  const Color wood{0.46f, 0.27f, 0.13f, 1.0f};
  const Color walnut{0.32f, 0.18f, 0.1f, 1.0f};
  const Color olive{0.3f, 0.33f, 0.2f, 1.0f};
  const Color tan{0.64f, 0.54f, 0.38f, 1.0f};
  const Color steel{0.2f, 0.21f, 0.22f, 1.0f};
  const Color black{0.1f, 0.1f, 0.11f, 1.0f};
  const Color silver{0.62f, 0.63f, 0.62f, 1.0f};
  using K = WeaponPoseDriver::Kind;
  // Fields are filled by position, so a burst weapon has to spell out its zero pellets: "30.0f, 0,
  // 3" is a zoom of 30 degrees, no pellets, bursts of 3. For rifles a smaller angle magnifies
  // more: SR05 at 2.0 shows things about 1.8 times as large as SR02 at 3.6.
  return {
      {"SR01", {GunKind::Pistol, 1, steel, black, silver}, K::Pistol, 30.0f},
      {"SR02", {GunKind::Rifle, 1, steel, wood, silver}, K::Rifle, 3.6f},
      {"SR03", {GunKind::Rifle, 2, steel, walnut, silver}, K::Rifle, 3.0f},
      {"SR04", {GunKind::Rifle, 3, black, olive, steel}, K::Rifle, 2.5f},
      {"SR05", {GunKind::Rifle, 4, black, tan, olive}, K::Rifle, 2.0f},
      {"ShotGun01", {GunKind::Pump, 1, steel, wood, silver}, K::Pump, 32.0f, 6},
      {"ShotGun02", {GunKind::Pump, 2, steel, walnut, silver}, K::Pump, 32.0f, 8},
      {"ShotGun03", {GunKind::Smg, 1, black, black, silver}, K::Smg, 30.0f, 0, 3},
      {"ShotGun04", {GunKind::Pump, 3, black, black, steel}, K::Pump, 30.0f, 10},
      {"ShotGun05", {GunKind::Smg, 2, black, olive, steel}, K::Smg, 28.0f, 0, 5},
      {"SR100", {GunKind::Launcher, 1, steel, olive, tan}, K::Launcher, 26.0f, 0, 0, false},
  };
}

// One material for guns, bullets and rockets, made on first use. Changing it at run time changes
// them all.
std::shared_ptr<engine::Material> Lit() {
  static std::shared_ptr<engine::Material> mat = [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Weapon");
    return m;
  }();
  return mat;
}

std::shared_ptr<engine::Material> Additive() {
  static std::shared_ptr<engine::Material> mat = engine::Material::Create("Particles/Additive");
  return mat;
}

std::shared_ptr<engine::Material> Blended() {
  static std::shared_ptr<engine::Material> mat = engine::Material::Create("Particles/Alpha Blended");
  return mat;
}

engine::AudioClip* Clip(const std::string& name) {
  return AssetManager::LoadAssetsFormResource<engine::AudioClip>("Audio/" + name);
}

// A one-shot burst of particles.
engine::ParticleSystem* Burst(GameObject* go, int count, const Color& a, const Color& b, engine::MinMaxCurve size,
                              engine::MinMaxCurve speed, engine::MinMaxCurve life, bool additive) {
  // Sets up the system but leaves it silent: a caller that wants it to start by itself has to
  // switch playOnAwake on.
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.2f;
  // No steady emission; the particles come from the single burst at time zero.
  ps->rateOverTime = 0.0f;
  ps->AddBurst({0.0f, count, 1, 0.01f});
  ps->startColor = engine::MinMaxGradient(a, b);
  ps->startSize = size;
  ps->startSpeed = speed;
  ps->startLifetime = life;
  ps->colorOverLifetimeEnabled = true;
  ps->colorOverLifetimeStart = Color::white();
  // Only alpha falls, from 1 to 0, so particles keep their start colour while they fade.
  ps->colorOverLifetimeEnd = Color(1.0f, 1.0f, 1.0f, 0.0f);
  ps->SetMaterial(additive ? Additive() : Blended());
  return ps;
}

// An effect template that plays when it is made.
std::unique_ptr<GameObject> EffectTemplate(const char* name, int count, const Color& a, const Color& b,
                                           engine::MinMaxCurve size, engine::MinMaxCurve speed, engine::MinMaxCurve life,
                                           bool additive, float gravity) {
  auto root = GameObject::CreateTemplate(name);
  auto* ps = Burst(root.get(), count, a, b, size, speed, life, additive);
  // Overrides the setting made by Burst, so that instantiating the template is enough to show the
  // effect.
  ps->playOnAwake = true;
  ps->gravityModifier = gravity;
  // Particles stay where they were thrown even if the effect object is moved afterwards.
  ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->shapeType = engine::ParticleSystemShapeType::Cone;
  ps->shapeAngle = 35.0f;
  ps->shapeRadius = 0.2f;
  return root;
}

// The three brace pairs in each call are the ranges of size, speed and lifetime; the last number
// is gravity. Dust at 0.3 hangs in the air, while the effect at 2.0 drops quickly.
void RegisterEffects() {
  engine::Resources::RegisterPrefab(kDustPath, [] {
    return EffectTemplate("HitDust", 30, Color(0.55f, 0.48f, 0.36f, 0.9f), Color(0.72f, 0.66f, 0.55f, 0.7f),
                          {0.8f, 2.4f}, {1.0f, 5.0f}, {0.8f, 1.8f}, false, 0.3f);
  });
  engine::Resources::RegisterPrefab(kBloodPath, [] {
    return EffectTemplate("被打中", 26, Color(0.55f, 0.02f, 0.02f, 1.0f), Color(0.85f, 0.1f, 0.08f, 1.0f),
                          {0.12f, 0.4f}, {2.0f, 6.0f}, {0.4f, 0.9f}, false, 2.0f);
  });
  engine::Resources::RegisterPrefab(kDeathPath, [] {
    return EffectTemplate("KillBurst", 40, Color(1.0f, 0.82f, 0.2f, 1.0f), Color(1.0f, 0.95f, 0.6f, 1.0f),
                          {0.3f, 0.7f}, {4.0f, 10.0f}, {0.8f, 1.5f}, true, 1.2f);
  });
}

// The pooled bullet: a visible round with a trail, and the slow camera that rides it.
std::unique_ptr<GameObject> BuildBullet() {
  auto root = GameObject::CreateTemplate("Bullet_Prefab");
  auto* bullet = root->AddComponent<BulletScript>();
  root->AddComponent<engine::AudioSource>();
  auto* trail = root->AddComponent<engine::TrailRenderer>();
  trail->time = 0.25f;
  trail->startWidth = 0.05f;
  trail->endWidth = 0.0f;
  trail->startColor = Color(1.0f, 0.95f, 0.8f, 0.8f);
  trail->endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
  trail->minVertexDistance = 0.3f;

  GameObject* model = GameObject::Create("子弹", root->transform());
  // Built with the first bullet and shared by later ones, so running this builder again makes no
  // new mesh.
  static std::shared_ptr<engine::Mesh> mesh = BulletMesh().ToMesh("Bullet");
  model->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Lit().get());
  // Larger than life: it is only ever seen up close, by the slow camera.
  model->transform()->SetLocalScale(Vector3(4, 4, 4));

  GameObject* slow = GameObject::Create("SlowCamera", root->transform());
  auto* follow = slow->AddComponent<BulletCameraController>();
  GameObject* camObj = GameObject::Create("Camera", slow->transform());
  auto* cam = camObj->AddComponent<engine::Camera>();
  // Above the depths the rigs use (0.5, 1 and 2), so while active this camera draws last, over the
  // gun's view.
  cam->depth = 5;
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 1200.0f;
  cam->fieldOfView = 60;
  // Air swirling past the round.
  GameObject* air = GameObject::Create("Air", slow->transform());
  auto* ps = air->AddComponent<engine::ParticleSystem>();
  ps->loop = true;
  ps->playOnAwake = false;
  ps->rateOverTime = 60.0f;
  ps->startLifetime = engine::MinMaxCurve(0.2f, 0.4f);
  ps->startSize = engine::MinMaxCurve(0.02f, 0.05f);
  ps->startSpeed = engine::MinMaxCurve(-8.0f, -4.0f);
  ps->startColor = engine::MinMaxGradient(Color(1, 1, 1, 0.5f), Color(0.8f, 0.9f, 1.0f, 0.3f));
  ps->shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shapeRadius = 0.15f;
  // The slow camera runs while game time is slowed; on unscaled time the swirl keeps its pace.
  ps->useUnscaledTime = true;
  ps->SetMaterial(Additive());
  follow->pas = ps;
  // The camera script needs the model to follow, the camera object to move and the particles to
  // play; they are wired here because they are created here.
  follow->bulletObj = model->transform();
  follow->CameraClone = camObj->transform();
  // Starts inactive, or each bullet would bring up a camera that covers the gun's view.
  slow->SetActive(false);

  bullet->SlowCamera = slow->transform();
  bullet->bulletObj = model->transform();
  // Looked up by path, so RegisterEffects must have run before a bullet is built.
  bullet->hitpar = engine::Resources::LoadPrefab(kDustPath);
  bullet->siwangtexiao = engine::Resources::LoadPrefab(kDeathPath);
  bullet->normalshot = Clip("击中木板");
  bullet->groundshot = Clip("击中水泥");
  bullet->bulletfly = Clip("切换");
  return root;
}

std::unique_ptr<GameObject> BuildRocket() {
  auto root = GameObject::CreateTemplate("Rocket");
  root->SetLayer(2);  // never under the cross-hair, never in its own blast
  auto* rocket = root->AddComponent<RPG_Bullet>();
  auto* body = root->AddComponent<engine::SphereCollider>();
  body->radius = 0.6f;
  // Kinematic: the physics does not push or drop the rocket, its motion has to come from code.
  root->AddComponent<engine::Rigidbody>()->isKinematic = true;
  GameObject* model = GameObject::Create("Model", root->transform());
  static std::shared_ptr<engine::Mesh> mesh = RocketMesh().ToMesh("Rocket");
  model->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Lit().get());
  // The scale sits on the child, so the 0.6 collider radius on the root is not enlarged with the
  // mesh.
  model->transform()->SetLocalScale(Vector3(2.5f, 2.5f, 2.5f));

  GameObject* smoke = GameObject::Create("Smoke", root->transform());
  smoke->transform()->SetLocalPosition(Vector3(0, 0, -0.8f));
  auto* yan = smoke->AddComponent<engine::ParticleSystem>();
  yan->loop = true;
  yan->rateOverTime = 160.0f;
  yan->startLifetime = engine::MinMaxCurve(0.8f, 1.6f);
  yan->startSize = engine::MinMaxCurve(0.6f, 1.4f);
  yan->startSpeed = engine::MinMaxCurve(0.2f, 1.0f);
  yan->startColor = engine::MinMaxGradient(Color(0.85f, 0.85f, 0.82f, 0.7f), Color(0.6f, 0.6f, 0.58f, 0.5f));
  yan->sizeOverLifetimeEnabled = true;
  // Factors on the start size: a puff born at 1.0 begins at 0.6 and ends at 3.0, so the trail
  // widens behind the rocket.
  yan->sizeOverLifetimeStart = 0.6f;
  yan->sizeOverLifetimeEnd = 3.0f;
  yan->colorOverLifetimeEnabled = true;
  yan->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  // In world space the smoke is left behind along the path instead of travelling with the rocket.
  yan->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  yan->SetMaterial(Blended());
  rocket->yan = yan;

  GameObject* blast = GameObject::Create("Explosion", root->transform());
  auto* bao = Burst(blast, 90, Color(1.0f, 0.55f, 0.1f, 1.0f), Color(1.0f, 0.9f, 0.4f, 1.0f), {3.0f, 9.0f},
                    {8.0f, 24.0f}, {0.5f, 1.2f}, true);
  bao->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  bao->shapeType = engine::ParticleSystemShapeType::Sphere;
  bao->shapeRadius = 2.0f;
  // Burst leaves playOnAwake off, so the explosion needs both activating and playing.
  blast->SetActive(false);
  rocket->bao = bao;
  return root;
}

// State machine of the whole rig, shared under the prefab name. The "Aim" bool raises and lowers
// the gun; no transition leads into "AimShoot" or "Reload", so these have to be entered by name,
// and their exits bring the rig back to idle. WeaponPoseDriver compares these state names as
// strings: a state renamed only here would fall into its breathing idle pose.
engine::AnimatorController& RigController(const RigSpec& s) {
  return engine::AnimatorController::Shared(std::string("Weapon/") + s.prefab, [&s](engine::AnimatorController& c) {
    const bool launcher = s.pose == WeaponPoseDriver::Kind::Launcher;
    // Rifles and pumps are worked by hand after each shot; the others go on without that step.
    const bool cycles = s.pose == WeaponPoseDriver::Kind::Rifle || s.pose == WeaponPoseDriver::Kind::Pump;
    c.AddBool("Aim");
    c.AddState("Idle", 3.0f, true);
    c.AddState("Aim", s.pose == WeaponPoseDriver::Kind::Rifle ? 0.3f : 0.22f, false);
    c.AddState("Back", 0.22f, false);
    auto& shoot = c.AddState("AimShoot", s.pose == WeaponPoseDriver::Kind::Smg ? 0.12f : 0.35f, false);
    // The pose driver works in fractions of the state: over 1.6 s the magazine is out of sight
    // from about 0.61 s to 0.88 s. Changing the length stretches the whole motion.
    auto& reload = c.AddState("Reload", 1.6f, false);
    auto& cycle = c.AddState("Reload 0", 0.8f, false);
    if (!launcher) {
      // The rocket launcher has no sounds by weapon name: it uses the rocket's own.
      shoot.AddEvent(0.0f, "PlayWeaponAudioSource", "0");
      reload.AddEvent(0.2f, "PlayWeaponAudioSource", "1");
      if (s.chambering) reload.AddEvent(0.8f, "PlayWeaponAudioSource", "2");
      if (s.chambering) cycle.AddEvent(0.3f, "PlayWeaponAudioSource", "2");
    }
    c.SetDefaultState("Idle");
    // Transitions take no time because the driver reads only the current state and would not show
    // a crossfade. Smoothness comes from each pose ending where the next begins.
    c.AddTransition("Idle", "Aim").AddCondition(engine::AnimatorConditionMode::If, 0, "Aim").WithDuration(0);
    // "Aim" has no timed exit: its clamped progress holds the gun on the sight until the bool goes
    // false.
    c.AddTransition("Aim", "Back").AddCondition(engine::AnimatorConditionMode::IfNot, 0, "Aim").WithDuration(0);
    c.AddTransition("Back", "Idle").WithExitTime(1.0f).WithDuration(0);
    if (launcher) {
      c.AddState("AimShoot2", 1.2f, false);
      // Reloading is part of each launcher shot. In 1.2 s the next rocket shows at 0.42 s and is
      // seated at 0.84 s.
      c.AddTransition("AimShoot", "AimShoot2").WithExitTime(1.0f).WithDuration(0);
      c.AddTransition("AimShoot2", "Idle").WithExitTime(1.0f).WithDuration(0);
    } else if (cycles) {
      // Goes from the shot through the bolt or pump stroke to idle, so the gun leaves the sight
      // after each round.
      c.AddTransition("AimShoot", "Reload 0").WithExitTime(1.0f).WithDuration(0);
    } else {
      // "Back" begins on the aim pose, which is where the recoil ends.
      c.AddTransition("AimShoot", "Back").WithExitTime(1.0f).WithDuration(0);
    }
    c.AddTransition("Reload 0", "Idle").WithExitTime(1.0f).WithDuration(0);
    c.AddTransition("Reload", "Idle").WithExitTime(1.0f).WithDuration(0);
  });
}

// One controller for all guns, separate from the rig's, so the slide can kick without disturbing
// the aim or reload state. In 0.12 s the slide is fully back at 0.024 s and closed again by about
// 0.108 s.
engine::AnimatorController& GunController() {
  return engine::AnimatorController::Shared("Weapon/Gun", [](engine::AnimatorController& c) {
    c.AddTrigger("shoot");
    c.AddState("idle", 1.0f, true);
    c.AddState("shoot", 0.12f, false);
    c.SetDefaultState("idle");
    // Reached from any state, so a shot need not wait for the gun to return to idle.
    c.AddAnyStateTransition("shoot").OnTrigger("shoot").WithDuration(0);
    c.AddTransition("shoot", "idle").WithExitTime(1.0f).WithDuration(0);
  });
}

engine::RectTransform* UiChild(GameObject* parent, const char* name, Vector2 size, Vector2 at = Vector2(0, 0)) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetLayer(kLayerUI);
  auto* rt = go->AddComponent<engine::RectTransform>();
  // Anchored at the centre, so `at` is an offset from the middle of the parent and sizes do not
  // stretch with it.
  rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

engine::Image* Fill(GameObject* parent, const char* name, Vector2 size, Vector2 at, const Color& color,
                    const std::shared_ptr<engine::Sprite>& sprite = nullptr) {
  auto* img = UiChild(parent, name, size, at)->gameObject()->AddComponent<engine::Image>();
  // Without a sprite the image stays a plain rectangle, which the bars and reticle lines rely on.
  if (sprite) img->SetSprite(sprite.get());
  img->color = color;
  // Overlays cover the whole screen and must not swallow touches meant for the battle controls.
  img->raycastTarget = false;
  return img;
}

GameObject* OverlayCanvas(GameObject* parent, const char* name) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetLayer(kLayerUI);
  go->AddComponent<engine::RectTransform>();
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = -10;  // under the battle display
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  // Sizes and offsets in the overlays are in these 1920 by 1080 units, whatever the screen.
  scaler->referenceResolution = Vector2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  return go;
}

// The scope: the scope camera's picture in a black rim, a duplex reticle and the red dot.
GameObject* ScopeOverlay(GameObject* parent, const std::shared_ptr<engine::RenderTexture>& picture) {
  GameObject* go = OverlayCanvas(parent, "ScopeOverlay");
  // Side of the square scope picture, just under the reference height of 1080. The panels and
  // posts below use half of it, 500, as a plain number, so they must change with it.
  const float d = 1000.0f;
  auto* view = UiChild(go, "View", Vector2(d, d))->gameObject()->AddComponent<engine::RawImage>();
  view->SetTexture(picture);
  view->raycastTarget = false;
  // The thickness is converted from canvas units to texture pixels: (800 - 498) * 512 / 1600 =
  // 96.6. Drawn 1600 wide, the hole has a radius of 498, 2 units inside the picture's edge, so no
  // gap shows. The outer radius of 800 also hides the picture's corners at 707.
  static auto rim = engine::UiArt::Ring(512, 512.0f * (800.0f - 498.0f) / 1600.0f, Color::white());
  Fill(go, "Rim", Vector2(1600, 1600), Vector2(0, 0), Color(0, 0, 0, 1), rim);
  // The rim ends 800 units from the centre. Each side panel runs from 500 to 1900, beyond the
  // reference half width of 960, so wider screens stay black too.
  Fill(go, "Left", Vector2(1400, 1400), Vector2(-500 - 700, 0), Color(0, 0, 0, 1));
  Fill(go, "Right", Vector2(1400, 1400), Vector2(500 + 700, 0), Color(0, 0, 0, 1));
  const Color ink(0.02f, 0.02f, 0.02f, 1.0f);
  Fill(go, "Horizontal", Vector2(d, 3), Vector2(0, 0), ink);
  Fill(go, "Vertical", Vector2(3, d), Vector2(0, 0), ink);
  for (int side = -1; side <= 1; side += 2) {
    // Centred at 370 and 260 long, a thick post spans 240 to 500: it meets the picture's edge and
    // leaves the thin lines alone in the middle.
    Fill(go, "PostX", Vector2(260, 12), Vector2(static_cast<float>(side) * 370.0f, 0), ink);
    Fill(go, "PostY", Vector2(12, 260), Vector2(0, static_cast<float>(side) * 370.0f), ink);
  }
  // Holdover marks at 35, 70, 105 and 140 units below the centre.
  for (int i = 1; i <= 4; ++i) {
    Fill(go, "Mark", Vector2(18, 2), Vector2(0, -35.0f * static_cast<float>(i)), ink);
  }
  static auto dot = engine::UiArt::Circle(32, Color::white());
  Fill(go, "RedDot", Vector2(12, 12), Vector2(0, 0), Color(1.0f, 0.1f, 0.05f, 1.0f), dot);
  go->SetActive(false);
  return go;
}

// Open sights: only a soft darkening at the edges while the gun is up.
GameObject* SightOverlay(GameObject* parent) {
  GameObject* go = OverlayCanvas(parent, "SightOverlay");
  static auto ring = engine::UiArt::Ring(512, 150.0f, Color::white());
  // Drawn 2600 wide, the 150 pixel ring is about 762 units thick, so the darkening begins some 538
  // units from the centre, near the top and bottom edges.
  Fill(go, "Vignette", Vector2(2600, 2600), Vector2(0, 0), Color(0, 0, 0, 0.45f), ring);
  go->SetActive(false);
  return go;
}

// Assembles a rig from the outside in: the root holds the look script, overlay and impact sparks;
// the arms hold the gun camera; the camera holds the scope camera and the animated model; the gun
// hangs under the model. The animator is on the model while the driver moves the gun object below
// it, so what must follow recoil and reload is parented to the gun. The caller owns the returned
// template.
std::unique_ptr<GameObject> BuildRig(const RigSpec& s) {
  const bool rifle = s.pose == WeaponPoseDriver::Kind::Rifle;
  const bool launcher = s.pose == WeaponPoseDriver::Kind::Launcher;
  auto root = GameObject::CreateTemplate(s.prefab);
  auto* look = root->AddComponent<CameraControl>();
  look->SetEnabled(false);  // the battle controller enables it when the weapon comes up
  look->recoverTime = 8.0f;
  root->AddComponent<CameraNightVisionManager>();

  GameObject* arms = GameObject::Create("Arms", root->transform());
  look->arms = arms;
  GameObject* camObj = GameObject::Create("GunCamera", arms->transform());
  camObj->SetTag("MainCamera");
  camObj->transform()->SetLocalPosition(Vector3(0, 0, -0.3f));
  auto* gunCam = camObj->AddComponent<engine::Camera>();
  gunCam->fieldOfView = 40.0f;
  gunCam->nearClipPlane = 0.03f;
  gunCam->farClipPlane = 1200.0f;
  gunCam->depth = 1;
  // The interface layer is left out of the world cameras; the canvases draw it.
  gunCam->cullingMask = ~(1 << kLayerUI);
  // One entry per layer, where 0 means the camera's far plane. Objects on layer 11 vanish beyond
  // 90 m already.
  gunCam->layerCullDistances.assign(32, 0.0f);
  gunCam->layerCullDistances[11] = 90.0f;

  // The scope camera is the gun camera's first child: bullet time mutes it.
  GameObject* scopeObj = GameObject::Create("SRCamera", camObj->transform());
  auto* scope = scopeObj->AddComponent<engine::Camera>();
  scope->fieldOfView = s.scopeFov;
  scope->nearClipPlane = 0.03f;
  scope->farClipPlane = 1200.0f;
  scope->cullingMask = ~(1 << kLayerUI);
  std::shared_ptr<engine::RenderTexture> picture;
  if (rifle) {
    picture = engine::RenderTexture::Create(512, 512);
    scope->SetTargetTexture(picture.get());
    // Below the gun camera's depth of 1, so the scope picture is rendered before the view that
    // shows it.
    scope->depth = 0.5f;
    // The scope holds its own picture; the rifle itself is not in it.
    scope->nearClipPlane = 1.0f;
  } else {
    // Open sights have no picture: this camera draws straight to the screen after the gun camera
    // and replaces its view with the zoomed one.
    scope->depth = 2;
  }
  // Off until the weapon is aimed, which also spares a second rendering of the world.
  scopeObj->SetActive(false);

  // Created after "SRCamera" so that the scope camera stays the first child.
  GameObject* model = GameObject::Create("Model", camObj->transform());
  auto* animator = model->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = &RigController(s);
  // The launcher's script derives from the common one, so the wiring below serves both. The same
  // flag guards the cast back to the derived type further down.
  WeaponScript* weapon = launcher ? static_cast<WeaponScript*>(model->AddComponent<WeaponScriptRPG>())
                                  : model->AddComponent<WeaponScript>();
  auto* pose = model->AddComponent<WeaponPoseDriver>();

  GameObject* gunObj = GameObject::Create("Gun", model->transform());
  auto* gunAnimator = gunObj->AddComponent<engine::Animator>();
  gunAnimator->runtimeAnimatorController = &GunController();
  auto* parts = gunObj->AddComponent<engine::PosedMeshRenderer>();
  parts->SetSharedMaterial(Lit().get());
  GunModel g = BuildGun(s.style);
  parts->AddPart(g.body.ToMesh(std::string(s.prefab) + "/body"));
  // An empty mesh gives -1, which the driver takes as "no such part". The pivot passed here is
  // stored again as the rest position; the two must match or the part jumps on the first pose.
  const int mover = g.mover.vertexCount() > 0 ? parts->AddPart(g.mover.ToMesh(std::string(s.prefab) + "/mover"), -1, g.moverAt) : -1;
  const int magazine =
      g.magazine.vertexCount() > 0 ? parts->AddPart(g.magazine.ToMesh(std::string(s.prefab) + "/magazine"), -1, g.magazineAt) : -1;
  const Vector3 rightElbow = g.grip + Vector3(0.12f, -0.22f, -0.28f);
  const Vector3 leftElbow = g.support + Vector3(-0.2f, -0.22f, -0.2f);
  // Arm measures the elbow from the hand, hence the subtraction. The right arm's index is dropped
  // because that hand moves only with the gun; the left one is kept for reloads and pumping.
  parts->AddPart(Arm(rightElbow - g.grip, true).ToMesh(std::string(s.prefab) + "/right arm"), -1, g.grip);
  const int leftArm = parts->AddPart(Arm(leftElbow - g.support, false).ToMesh(std::string(s.prefab) + "/left arm"), -1, g.support);

  pose->animator = animator;
  pose->gunAnimator = gunAnimator;
  pose->gun = gunObj->transform();
  pose->model = parts;
  pose->kind = s.pose;
  pose->mover = mover;
  pose->moverRest = g.moverAt;
  pose->magazine = magazine;
  pose->magazineRest = g.magazineAt;
  pose->leftArm = leftArm;
  pose->leftArmRest = g.support;
  // Sets what differs from the driver's defaults: a rifle, for instance, keeps the kick of 0.05
  // and 6 degrees. The aim positions have x and y at 0 because the model's sight line runs along
  // its z axis; another value would put the sight off the centre of the view.
  switch (s.pose) {
    case WeaponPoseDriver::Kind::Pistol:
      pose->hipPosition = {0.11f, 0.0f, 0.36f};
      pose->aimPosition = {0.0f, 0.0f, 0.22f};
      pose->moverTravel = 0.035f;
      pose->kickPitch = 9.0f;
      break;
    case WeaponPoseDriver::Kind::Rifle:
      pose->hipPosition = {0.17f, -0.02f, 0.5f};
      pose->aimPosition = {0.0f, 0.0f, 0.2f};
      pose->moverTravel = 0.07f;
      break;
    case WeaponPoseDriver::Kind::Pump:
      pose->hipPosition = {0.17f, -0.03f, 0.45f};
      pose->aimPosition = {0.0f, 0.0f, 0.18f};
      pose->moverTravel = 0.09f;
      pose->kickBack = 0.08f;
      pose->kickPitch = 10.0f;
      break;
    case WeaponPoseDriver::Kind::Smg:
      pose->hipPosition = {0.14f, -0.01f, 0.38f};
      pose->aimPosition = {0.0f, 0.0f, 0.16f};
      pose->moverTravel = 0.04f;
      pose->kickBack = 0.025f;
      pose->kickPitch = 2.5f;
      break;
    case WeaponPoseDriver::Kind::Launcher:
      pose->hipPosition = {0.2f, -0.0f, 0.45f};
      pose->aimPosition = {0.0f, 0.0f, 0.2f};
      pose->kickBack = 0.1f;
      pose->kickPitch = 5.0f;
      break;
  }
  // Puts the gun at the hip at once, so it is in place even before the driver's first update.
  gunObj->transform()->SetLocalPosition(pose->hipPosition);
  gunObj->transform()->SetLocalRotation(Quaternion::Euler(pose->hipEuler));

  // The sight point and muzzle are children of the gun, so aiming and shots follow its recoil and
  // reload motion.
  GameObject* red = GameObject::Create("redpoint", gunObj->transform());
  red->transform()->SetLocalPosition(g.sight);
  GameObject* muzzle = GameObject::Create("Muzzle", gunObj->transform());
  muzzle->transform()->SetLocalPosition(g.muzzle);
  GameObject* flash = GameObject::Create("fireParticle", muzzle->transform());
  const float flashSize = launcher ? 0.35f : (rifle ? 0.12f : 0.09f);
  // Sparks range from 0.4 of the flash size up to all of it: 0.14 to 0.35 for the launcher, 0.048
  // to 0.12 for a rifle.
  auto* fire = Burst(flash, 16, Color(1.0f, 0.85f, 0.35f, 1.0f), Color(1.0f, 0.5f, 0.1f, 1.0f),
                     {flashSize * 0.4f, flashSize}, {0.3f, 1.5f}, {0.04f, 0.08f}, true);
  fire->shapeType = engine::ParticleSystemShapeType::Cone;
  fire->shapeAngle = 14.0f;
  fire->shapeRadius = 0.004f;

  weapon->gunCamera = gunCam;
  weapon->SRCamera = scope;
  // The gun camera fills both roles; there is no separate world camera in the rig.
  weapon->maincamera = gunCam;
  weapon->GunAnimator = gunAnimator;
  weapon->redpoint = red->transform();
  weapon->fireParticle = fire;
  weapon->weaponSway = true;
  weapon->aimFOVLerp = rifle;
  // 40 equals the gun camera's resting field of view, so on open sights the zoom comes from the
  // second camera alone. A rifle narrows to 20 behind its scope.
  weapon->aimFOV = rifle ? 20.0f : 40.0f;
  weapon->autoFire = s.burst > 0;
  // Stays at least 1, so a single shot still counts as one round.
  weapon->autoFireNum = s.burst > 0 ? s.burst : 1;
  weapon->bulletSpawnPoint = muzzle->transform();
  for (int i = 0; i < s.pellets; ++i) {
    GameObject* p = GameObject::Create("Pellet" + std::to_string(i), muzzle->transform());
    // Pellet 0 sits in the centre and the rest on a ring of 8 mm. With 6 pellets number 1 is at 60
    // degrees, about (0.004, 0.007), and number 5 at 300; the place at 0 degrees stays empty.
    const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(s.pellets);
    p->transform()->SetLocalPosition(i == 0 ? Vector3::zero() : Vector3(std::cos(a) * 0.008f, std::sin(a) * 0.008f, 0.0f));
    weapon->shotGunBulletPosList.emplace_back(p->transform());
  }
  // Parented to the root, not to the gun, so the overlay is unaffected by the gun's motion.
  weapon->_canvas = (rifle ? ScopeOverlay(root.get(), picture) : SightOverlay(root.get()))->GetComponent<engine::Canvas>();

  if (launcher) {
    auto* rpg = static_cast<WeaponScriptRPG*>(weapon);
    GameObject* fp = GameObject::Create("fireposition", gunObj->transform());
    // 20 cm ahead of the muzzle, so a rocket starts clear of the tube.
    fp->transform()->SetLocalPosition(g.muzzle + Vector3(0, 0, 0.2f));
    rpg->fireposition = fp->transform();
    weapon->item_bullet = engine::Resources::LoadPrefab(kRocketPath);
    GameObject* arc = GameObject::Create("Parabola", fp->transform());
    arc->SetLayer(kLayerArc);
    arc->AddComponent<Parabola>();
  } else {
    weapon->item_bullet = engine::Resources::LoadPrefab(kBulletPath);
  }

  // The impact sparks the bullets move to where they land.
  GameObject* light = GameObject::Create("ShowModelLight", root->transform());
  GameObject* spark = GameObject::Create("HitSpark", light->transform());
  auto* sparks = Burst(spark, 24, Color(1.0f, 0.85f, 0.5f, 1.0f), Color(0.9f, 0.75f, 0.55f, 1.0f), {0.4f, 1.1f},
                       {3.0f, 9.0f}, {0.3f, 0.6f}, true);
  // The emitter is moved from hit to hit; in world space earlier sparks stay where they burst.
  sparks->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  sparks->gravityModifier = 1.0f;
  return root;
}

}  // namespace

// Entry point, to be run before anything loads a weapon by path.
void RegisterWeaponPrefabs() {
  RegisterEffects();
  engine::Resources::RegisterPrefab(kBulletPath, [] { return BuildBullet(); });
  engine::Resources::RegisterPrefab(kRocketPath, [] { return BuildRocket(); });
  for (const RigSpec& s : Specs()) {
    // The row is copied into the callback: the vector returned by Specs is gone after this loop.
    engine::Resources::RegisterPrefab(std::string("Prefabs/Weapons/") + s.prefab, [s] { return BuildRig(s); });
  }
  std::vector<std::string> names;
  for (const RigSpec& s : Specs()) names.emplace_back(s.prefab);
  // Same order as the table, so an index in this list is the weapon id the range brings up.
  RegisterWeaponRangeScenes(names);
}

}  // namespace content::weapons
