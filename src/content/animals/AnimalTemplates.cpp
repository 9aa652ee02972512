/*
 * Turns a species description into a complete template object: a hierarchy of mesh parts, a pose
 * driver that moves them, hit volumes, an animator, a health bar, sounds and the game's
 * controllers. The ground and bird builders follow the same order: add the parts, record their
 * rest pose, attach the colliders and animator, then apply the pose once before the bar and
 * controllers go on. Sizes in the description are life size; the model child carries the template
 * scale, and what sits on the unscaled root is multiplied by it by hand. Animator controllers are
 * shared by species name, and the bar's meshes and materials by all animals.
 */
#include <cmath>
#include <memory>
#include <string>

#include "animals/BirdBase.h"
#include "animals/GroundAniBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/MyBloodUI.h"
#include "content/animals/AnimalPoseDriver.h"
#include "content/animals/AnimalRig.h"
#include "content/animals/AnimalSounds.h"
#include "content/animals/Animals.h"
#include "content/animals/HealthBarView.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

// An empty mesh gives null, which the bird builder tests before it adds the legs.
std::shared_ptr<engine::Mesh> ToMesh(const MeshData& data, const std::string& name) {
  return data.empty() ? nullptr : data.ToMesh(name);
}

// Silent until told to play, so that spawning an animal makes no noise, and fully positional, so
// that its cries and steps come from where it stands.
engine::AudioSource* AddSource(GameObject* go, float volume) {
  auto* s = go->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->spatialBlend = 1;
  s->volume = volume;
  s->minDistance = 8;
  s->maxDistance = 400;
  return s;
}

// A camera-facing quad in the xy plane, front towards +z.
MeshData Quad(float w, float h, const Color& color) {
  MeshData m;
  // Corners run counter-clockwise from the lower left, centred on the origin: a width of 0.94
  // spans x from -0.47 to 0.47. The two triangles share the diagonal from a to c.
  const Vector3 a(-w / 2, -h / 2, 0), b(w / 2, -h / 2, 0), c(w / 2, h / 2, 0), d(-w / 2, h / 2, 0);
  m.AddTriangleFacing(a, b, c, color, Vector3::forward());
  m.AddTriangleFacing(a, c, d, color, Vector3::forward());
  return m;
}

// The bar meshes and materials are shared by every animal.
struct BarAssets {
  // The plate is larger than the fill by 0.06 both ways, which leaves a dark rim of 0.03 on all
  // four sides of a full bar.
  std::shared_ptr<engine::Mesh> plate = Quad(1.0f, 0.16f, Color::white()).ToMesh("HealthBarPlate");
  std::shared_ptr<engine::Mesh> fill = Quad(0.94f, 0.1f, Color::white()).ToMesh("HealthBarFill");
  std::shared_ptr<engine::Material> plateMat = [] {
    auto m = engine::Material::Create("Unlit/Transparent");
    m->SetName("HealthBarPlate");
    return m;
  }();
  std::shared_ptr<engine::Material> fillMat = [] {
    auto m = engine::Material::Create("Unlit/Color");
    m->SetName("HealthBarFill");
    return m;
  }();
};

BarAssets& Bars() {
  // Built on the first call and kept until the program ends, so the meshes and materials are made
  // once however many templates ask for them.
  static BarAssets bars;
  return bars;
}

// Pivot → bar (MyBloodUI, layer 13) → plate image → fill image; returns the bar.
MyBloodUI* AddHealthBar(GameObject* root, float height, float width) {
  GameObject* pivot = GameObject::Create("BloodPivot", root->transform());
  pivot->transform()->SetLocalPosition(Vector3(0, height, 0));
  GameObject* barObj = GameObject::Create("BloodUI", pivot->transform());
  // The plate mesh is one unit wide, so a uniform scale of width makes the bar exactly that wide
  // and keeps its proportions: at width 2 the plate measures 2 by 0.32.
  barObj->transform()->SetLocalScale(Vector3(width, width, width));
  GameObject* plate = GameObject::Create("Back", barObj->transform());
  plate->AddComponent<engine::RectTransform>();
  plate->SetLayer(MyBloodUI::kLayer);
  auto* plateImage = plate->AddComponent<engine::Image>();
  plateImage->color = Color(0.08f, 0.08f, 0.08f, 1.0f);
  plateImage->raycastTarget = false;
  GameObject* plateQuad = GameObject::Create("Plate", plate->transform());
  plateQuad->SetLayer(MyBloodUI::kLayer);
  plateQuad->AddComponent<engine::MeshFilter>()->SetSharedMesh(Bars().plate);
  auto* plateRenderer = plateQuad->AddComponent<engine::MeshRenderer>();
  plateRenderer->SetSharedMaterial(Bars().plateMat);
  // The image holds the bar's state and the quad is what gets drawn; the view is given both, so
  // that one can follow the other.
  auto* plateView = plate->AddComponent<HealthBarView>();
  plateView->image = plateImage;
  plateView->quad = plateRenderer;

  GameObject* fill = GameObject::Create("Fill", plate->transform());
  fill->AddComponent<engine::RectTransform>();
  fill->SetLayer(MyBloodUI::kLayer);
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;
  GameObject* fillQuad = GameObject::Create("Bar", fill->transform());
  fillQuad->SetLayer(MyBloodUI::kLayer);
  // Lifts the fill slightly off the plate towards +z, the side the quads face. In the same plane
  // the two would fight for depth and flicker.
  fillQuad->transform()->SetLocalPosition(Vector3(0, 0, 0.01f));
  fillQuad->AddComponent<engine::MeshFilter>()->SetSharedMesh(Bars().fill);
  auto* fillRenderer = fillQuad->AddComponent<engine::MeshRenderer>();
  fillRenderer->SetSharedMaterial(Bars().fillMat);
  auto* fillView = fill->AddComponent<HealthBarView>();
  fillView->image = fillImage;
  fillView->quad = fillRenderer;
  // Must equal the width of the shared fill mesh in BarAssets; change the two together.
  fillView->width = 0.94f;
  fillView->filled = true;

  // The bar colours the plate's first child as its fill: the plate's own quad goes after it.
  plateQuad->transform()->SetAsLastSibling();
  auto* bar = barObj->AddComponent<MyBloodUI>();
  bar->HealthBar = fillImage;
  return bar;
}

engine::AnimatorController& GroundController(const Quadruped& spec) {
  // The key is the species name, so two descriptions with the same name would share one state
  // machine. The lambda holds spec by reference and must therefore run before the builder's own
  // copy of it goes out of scope.
  return engine::AnimatorController::Shared("Animal/" + spec.name, [&spec](engine::AnimatorController& c) {
    // The spelling "idel" is used for the trigger, the state and the contact sheet's Play call
    // alike, so a rename has to cover them together.
    for (const char* t : {"idel", "walk", "run", "die", "attack", "attacked"}) c.AddTrigger(t);
    c.AddFloat("walkspeed", 1);
    c.AddFloat("runspeed", 1);
    c.AddState("idel", 6.0f, true);
    // Footfalls where the pose driver plants each foot: the walk a quarter stride apart, the
    // gallop in two pairs.
    auto& walk = c.AddState("walk", spec.walkCycle, true);
    // Playback follows this parameter, so the footfall events, placed as fractions of the cycle,
    // speed up and slow down with the legs.
    walk.speedParameter = "walkspeed";
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) walk.AddEvent(t, kFootStepEvent);
    auto& run = c.AddState("run", spec.runCycle, true);
    run.speedParameter = "runspeed";
    // Two beats close together, a gap, then two more: in a cycle of 0.6 the feet land at 0.09,
    // 0.15, 0.39 and 0.45.
    for (float t : {0.15f, 0.25f, 0.65f, 0.75f}) run.AddEvent(t, kFootStepEvent);
    c.AddState("attack", 0.9f, false);
    // The hit reaction holds the agent while it plays.
    c.AddState("attacked", 0.6f, false).AddEvent(0.05f, "Pause").AddEvent(0.9f, "Restart");
    c.AddState("die", 1.4f, false);
    c.AddTransition("idel", "walk").OnTrigger("walk").WithDuration(0.25f);
    c.AddTransition("idel", "run").OnTrigger("run").WithDuration(0.2f);
    c.AddTransition("walk", "run").OnTrigger("run").WithDuration(0.2f);
    c.AddTransition("run", "walk").OnTrigger("walk").WithDuration(0.3f);
    c.AddTransition("walk", "idel").OnTrigger("idel").WithDuration(0.3f);
    c.AddTransition("run", "idel").OnTrigger("idel").WithDuration(0.35f);
    for (const char* from : {"idel", "walk", "run"}) {
      c.AddTransition(from, "attack").OnTrigger("attack").WithDuration(0.1f);
      c.AddTransition(from, "attacked").OnTrigger("attacked").WithDuration(0.05f);
    }
    // A walk or run trigger cuts the strike or the hit reaction short. Without one, the state
    // plays to its end and falls back to standing.
    for (const char* from : {"attack", "attacked"}) {
      c.AddTransition(from, "run").OnTrigger("run").WithDuration(0.2f);
      c.AddTransition(from, "walk").OnTrigger("walk").WithDuration(0.25f);
      c.AddTransition(from, "idel").WithExitTime(1.0f).WithDuration(0.25f);
    }
    // Death can interrupt whatever is playing. Barring the transition to itself keeps a second
    // trigger from starting the fall again, and no transition leads out of "die".
    auto& die = c.AddAnyStateTransition("die").OnTrigger("die").WithDuration(0.15f);
    die.canTransitionToSelf = false;
  });
}

engine::AnimatorController& BirdController(const Bird& spec) {
  return engine::AnimatorController::Shared("Animal/" + spec.name, [&spec](engine::AnimatorController& c) {
    for (const char* t : {"fly", "hited", "backtofly", "fall", "grounddeath"}) c.AddTrigger(t);
    c.AddFloat("flyspeed", 1);
    c.AddFloat("walkspeed", 1);
    c.AddFloat("runspeed", 1.5f);
    auto& fly = c.AddState("fly", spec.flapCycle, true);
    // The flap event sits at the start of the cycle, so the wing sound keeps step with the beat at
    // whatever speed this parameter sets.
    fly.speedParameter = "flyspeed";
    fly.AddEvent(0.0f, kFlapEvent);  // the down-stroke
    c.AddState("glide", 2.5f, true);
    c.AddState("hited", 0.7f, false);
    // Loops because the length of the drop is not known beforehand; the "grounddeath" trigger ends
    // it.
    c.AddState("fall", 0.8f, true);
    c.AddState("grounddeath", 1.0f, false);
    // Flap a while, glide a while.
    c.AddTransition("fly", "glide").WithExitTime(5.0f).WithDuration(0.4f);
    // Exit times count in cycles: flying gives way to gliding after five flaps, and a glide of
    // length 2.5 ends at 0.99 of it, near 2.48.
    c.AddTransition("glide", "fly").WithExitTime(0.99f).WithDuration(0.4f);
    c.AddTransition("glide", "fly").OnTrigger("fly").WithDuration(0.2f);
    for (const char* from : {"fly", "glide"}) c.AddTransition(from, "hited").OnTrigger("hited").WithDuration(0.05f);
    // Three ways back from a hit: "backtofly" waits for 0.8 of the reaction, 0.56 of its 0.7,
    // "fly" leaves at once, and with neither trigger the reaction returns to flight when it ends.
    c.AddTransition("hited", "fly").OnTrigger("backtofly").WithExitTime(0.8f).WithDuration(0.2f);
    c.AddTransition("hited", "fly").OnTrigger("fly").WithDuration(0.2f);
    c.AddTransition("hited", "fly").WithExitTime(1.0f).WithDuration(0.2f);
    auto& fall = c.AddAnyStateTransition("fall").OnTrigger("fall").WithDuration(0.1f);
    fall.canTransitionToSelf = false;
    c.AddTransition("fall", "grounddeath").OnTrigger("grounddeath").WithDuration(0.2f);
  });
}

// The part-mesh renderer on "model" with the animals' shared material.
engine::PosedMeshRenderer* AddModel(GameObject* root, float scale) {
  GameObject* model = GameObject::Create("model", root->transform());
  // The scale sits on this child and not on the root. Colliders and bar are the root's own or its
  // other children, so the builders multiply their sizes by the same factor.
  model->transform()->SetLocalScale(Vector3(scale, scale, scale));
  auto* r = model->AddComponent<engine::PosedMeshRenderer>();
  r->SetSharedMaterial(AnimalMaterial());
  r->castBlobShadow = true;
  return r;
}

// Records the pose the parts were added in, indexed by part number, as the base for the driver. It
// has to run after the last AddPart, or later parts would have no entry, and before the first
// Apply, which may already move the parts.
void KeepRest(AnimalPoseDriver* driver, engine::PosedMeshRenderer* model) {
  driver->restPositions.clear();
  driver->restRotations.clear();
  for (int i = 0; i < model->partCount(); ++i) {
    driver->restPositions.push_back(model->partPosition(i));
    driver->restRotations.push_back(model->partRotation(i));
  }
}

}  // namespace

// Both meshes are built around their own joint, the upper hanging from the hip or shoulder and the
// lower from the knee, so turning a part bends the leg there. The 0.05 floor keeps a lower leg
// even when the upper one uses up the whole length; the foot then ends lower than totalLength.
void BuildLegMeshes(const Legs& legs, float totalLength, MeshData& upper, MeshData& lower) {
  const float lowerLength = std::max(0.05f, totalLength - legs.upper);
  upper = Tube({{Vector3(0, 0.04f, 0), legs.thigh * 0.8f, legs.thigh * 0.9f},
                {Vector3(0, -legs.upper * 0.35f, 0.01f), legs.thigh, legs.thigh * 1.05f},
                {Vector3(0, -legs.upper, 0), legs.shin * 1.15f, legs.shin * 1.15f}},
               6, legs.coat);
  // Where the shin stops and the foot begins. With a lower leg of 0.4 and a foot of 0.05, a paw
  // starts at -0.34 and a hoof at -0.32.
  const float footTop = -lowerLength + legs.foot * (legs.paw ? 1.2f : 1.6f);
  lower = Tube({{Vector3(0, 0, 0), legs.shin * 1.1f, legs.shin * 1.1f},
                {Vector3(0, footTop, 0), legs.shin * 0.9f, legs.shin * 0.9f}},
               6, legs.lowerCoat);
  if (legs.paw) {
    Add(lower, Blob(Vector3(0, -lowerLength + legs.foot * 0.7f, legs.footLength * 0.4f),
                    Vector3(legs.foot * 1.1f, legs.foot * 0.75f, legs.footLength), legs.hoof, 0));
  } else {
    // The hoof widens from shin to sole, leans forward by 0.3 of the foot length, and ends exactly
    // at the lower leg's full length.
    Add(lower, Tube({{Vector3(0, footTop, 0), legs.shin, legs.shin},
                     {Vector3(0, -lowerLength, legs.footLength * 0.3f), legs.foot, legs.foot * 1.1f}},
                    5, legs.hoof));
  }
}

void AddEyes(MeshData& head, const Vector3& right, float radius, const Color& color) {
  // Built around the origin, so the offset passed to Add alone decides where the eye sits.
  MeshData eye = Blob(Vector3::zero(), Vector3(radius, radius, radius), color, 0);
  Add(head, eye, right, Quaternion::identity(), Vector3::one(), true);
}

// The root stands at ground level between the feet. The description is taken by value, so the
// caller's copy stays as it was, and the caller owns the returned template.
std::unique_ptr<GameObject> BuildGroundTemplate(Quadruped spec, int rowId, int cry) {
  auto root = GameObject::CreateTemplate(spec.name);
  root->SetTag("Enemy");
  const float f = kGroundTemplateScale;
  engine::PosedMeshRenderer* model = AddModel(root.get(), f);
  const std::string n = spec.name;
  // The body is the top part, raised to hip height; neck, tail and legs are placed relative to it,
  // and the head relative to the neck.
  const int body = model->AddPart(ToMesh(spec.body, n + "Body"), -1, Vector3(0, spec.hip, 0));
  const int neck = model->AddPart(ToMesh(spec.neck, n + "Neck"), body, spec.neckBase);
  const int head = model->AddPart(ToMesh(spec.head, n + "Head"), neck, spec.headAt);
  // -1 stands for "no tail" and is passed on to the driver as it is.
  const int tail = spec.tail.empty() ? -1 : model->AddPart(ToMesh(spec.tail, n + "Tail"), body, spec.tailBase);
  MeshData upperF, lowerF, upperB, lowerB;
  // The joint's height above the ground is the hip height plus the joint's offset from the body,
  // so legs of that length reach y = 0. With a hip of 0.9 and a shoulder at -0.1, the front leg is
  // 0.8 long.
  BuildLegMeshes(spec.front, spec.hip + spec.shoulder.y, upperF, lowerF);
  BuildLegMeshes(spec.back, spec.hip + spec.haunch.y, upperB, lowerB);
  // Leg meshes are centred on x = 0, so left and right can share them: two pairs serve four legs.
  auto uf = ToMesh(upperF, n + "UpperFront"), lf = ToMesh(lowerF, n + "LowerFront");
  auto ub = ToMesh(upperB, n + "UpperBack"), lb = ToMesh(lowerB, n + "LowerBack");
  auto* driver = root->AddComponent<AnimalPoseDriver>();
  // The order is front -x, front +x, back -x, back +x. The loop takes the first two as front legs,
  // and the driver's leg lists keep this order.
  const Vector3 joints[4] = {Vector3(-spec.shoulder.x, spec.shoulder.y, spec.shoulder.z),
                             Vector3(spec.shoulder.x, spec.shoulder.y, spec.shoulder.z),
                             Vector3(-spec.haunch.x, spec.haunch.y, spec.haunch.z),
                             Vector3(spec.haunch.x, spec.haunch.y, spec.haunch.z)};
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const int u = model->AddPart(front ? uf : ub, body, joints[i]);
    const Legs& legs = front ? spec.front : spec.back;
    // The knee lies one upper-leg length below the joint, where the upper mesh ends and the lower
    // mesh has its origin.
    const int l = model->AddPart(front ? lf : lb, u, Vector3(0, -legs.upper, 0));
    driver->upperLegs.push_back(u);
    driver->lowerLegs.push_back(l);
  }
  // Trunk segments form a chain: the first hangs from the head at trunkAt, later ones from the
  // segment before at trunkStep. An empty trunk adds nothing.
  int parent = head;
  Vector3 at = spec.trunkAt;
  for (size_t i = 0; i < spec.trunk.size(); ++i) {
    parent = model->AddPart(ToMesh(spec.trunk[i], n + "Trunk" + std::to_string(i)), parent, at);
    driver->trunk.push_back(parent);
    at = spec.trunkStep;
  }
  driver->model = model;
  driver->plan = AnimalPoseDriver::Plan::Quadruped;
  driver->body = body, driver->neck = neck, driver->head = head, driver->tail = tail;
  driver->stride = spec.stride, driver->knee = spec.knee, driver->heaviness = spec.heaviness;
  driver->graze = spec.graze;
  driver->hipHeight = spec.hip, driver->halfWidth = spec.bodyRadius, driver->bodyLength = spec.bodyLength;
  driver->headColliderOffset = spec.headCentre;
  KeepRest(driver, model);

  // Hit volumes: the body on the controller's object, the head on its own object named "head".
  auto* capsule = root->AddComponent<engine::CapsuleCollider>();
  // Direction 2 lays the capsule along z, the length of the body, instead of upright.
  capsule->direction = 2;
  capsule->radius = spec.bodyRadius * f;
  capsule->height = spec.bodyLength * f;
  capsule->center = Vector3(0, spec.hip * f, 0);
  GameObject* headObj = GameObject::Create("head", root->transform());
  auto* headSphere = headObj->AddComponent<engine::SphereCollider>();
  headSphere->radius = spec.headRadius * f;
  driver->headCollider = headObj->transform();

  auto* agent = root->AddComponent<engine::NavMeshAgent>();
  // Taken without the template factor, unlike the colliders. Small animals are raised to 0.3, so a
  // body radius of 0.2 still gives 0.3.
  agent->radius = std::max(0.3f, spec.bodyRadius);
  agent->height = spec.barHeight;
  auto* animator = root->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = &GroundController(spec);
  driver->animator = animator;
  driver->Apply();  // the collider follows the head from the start

  MyBloodUI* bar = AddHealthBar(root.get(), spec.barHeight * f, spec.barWidth * f);
  // Steps and voice have separate sources, so a looping footfall clip does not occupy the one used
  // for cries.
  engine::AudioSource* steps = AddSource(root.get(), 0.5f);
  engine::AudioSource* voice = AddSource(root.get(), 1.0f);
  engine::AudioClip* cryClip = engine::AudioClip::Load(CryPath(cry));
  const GroundSounds sounds = GroundSoundsFor(spec.name);
  engine::AudioClip* stepClip = engine::AudioClip::Load(sounds.footStep);
  auto* footsteps = root->AddComponent<AnimalFootsteps>();
  // The same source goes to the controller as footStepAudio below. AnimalFootsteps stays quiet
  // while that source is looping, so the steps are not heard twice.
  footsteps->source = steps;
  footsteps->clip = stepClip;

  auto* geo = root->AddComponent<GroundAniBase>();
  geo->_id = rowId;
  geo->bloodUI = bar;
  geo->footStepAudio = steps;
  geo->otherAudio = voice;
  geo->randomRoar = cryClip;
  geo->hitedSound = engine::AudioClip::Load(sounds.hit);
  geo->deathSound = engine::AudioClip::Load(sounds.death);
  geo->attackSound = engine::AudioClip::Load(sounds.attack);
  geo->footStepSound = stepClip;
  geo->wanderSpeed = spec.wanderSpeed;
  geo->fleeSpeed = spec.fleeSpeed;
  // The reciprocal makes speed times ratio equal 1 at the wander speed: 2.5 gives 0.4, and 2.5 *
  // 0.4 = 1. Both speeds in the description must be above zero.
  geo->wanderAniSpeedRatio = 1.0f / spec.wanderSpeed;
  geo->fleeAniSpeedRatio = 1.0f / spec.fleeSpeed;
  geo->notHaveAttackAni = spec.notHaveAttackAni;
  geo->_normalmat = model->sharedMaterial();
  geo->_body = model->gameObject();

  // The spawner's controller: the template names its table row.
  auto* spawned = root->AddComponent<GroundAniBase2>();
  spawned->_id = rowId;
  return root;
}

std::unique_ptr<GameObject> BuildBirdTemplate(Bird spec, int rowId, int cry) {
  auto root = GameObject::CreateTemplate(spec.name);
  root->SetTag("Bird");
  const float f = kBirdTemplateScale;
  engine::PosedMeshRenderer* model = AddModel(root.get(), f);
  const std::string n = spec.name;
  auto* driver = root->AddComponent<AnimalPoseDriver>();
  // Here the root is the centre of the body, not the ground below it, so the body sphere further
  // down needs no offset.
  const int body = model->AddPart(ToMesh(spec.body, n + "Body"), -1, Vector3::zero());
  const int head = model->AddPart(ToMesh(spec.head, n + "Head"), body, spec.headAt);
  MeshData rightInner, rightOuter;
  // The description holds one wing. The other is a copy mirrored in x, and its two joints are
  // mirrored as well, because the tip's position is relative to the inner wing.
  Add(rightInner, spec.innerWing, Vector3::zero(), Quaternion::identity(), Vector3(-1, 1, 1));
  Add(rightOuter, spec.outerWing, Vector3::zero(), Quaternion::identity(), Vector3(-1, 1, 1));
  const int li = model->AddPart(ToMesh(spec.innerWing, n + "WingL"), body, spec.wingAt);
  const int lo = model->AddPart(ToMesh(spec.outerWing, n + "TipL"), li, spec.wingTipAt);
  const Vector3 mirrorAt(-spec.wingAt.x, spec.wingAt.y, spec.wingAt.z);
  const Vector3 mirrorTip(-spec.wingTipAt.x, spec.wingTipAt.y, spec.wingTipAt.z);
  const int ri = model->AddPart(ToMesh(rightInner, n + "WingR"), body, mirrorAt);
  const int ro = model->AddPart(ToMesh(rightOuter, n + "TipR"), ri, mirrorTip);
  const int tail = model->AddPart(ToMesh(spec.tail, n + "Tail"), body, spec.tailAt);
  auto leg = ToMesh(spec.leg, n + "Leg");
  // Legs are optional, and one mesh serves both sides. The driver is not told their part numbers,
  // but KeepRest still records them, which keeps its lists in step with the part numbers.
  if (leg) {
    model->AddPart(leg, body, spec.legAt);
    model->AddPart(leg, body, Vector3(-spec.legAt.x, spec.legAt.y, spec.legAt.z));
  }
  driver->model = model;
  driver->plan = AnimalPoseDriver::Plan::Bird;
  driver->body = body, driver->head = head, driver->tail = tail;
  // Left first, then right, in both lists, so that an inner wing and its tip share an index.
  driver->innerWings = {li, ri};
  driver->outerWings = {lo, ro};
  driver->halfWidth = spec.bodyRadius;
  driver->restHeight = spec.bodyRadius * 0.8f;
  driver->headColliderOffset = Vector3(0, 0, spec.headRadius * 0.5f);
  KeepRest(driver, model);

  auto* sphere = root->AddComponent<engine::SphereCollider>();
  // Wider than the body by 0.3 of its radius, which makes a flying bird easier to hit: 0.2 becomes
  // 0.26 before the template factor.
  sphere->radius = spec.bodyRadius * 1.3f * f;
  GameObject* headObj = GameObject::Create("head", root->transform());
  // The head has its own collider, so it carries the tag too; a hit there finds the same tag as
  // one on the body.
  headObj->SetTag("Bird");
  auto* headSphere = headObj->AddComponent<engine::SphereCollider>();
  headSphere->radius = spec.headRadius * f;
  driver->headCollider = headObj->transform();

  auto* animator = root->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = &BirdController(spec);
  driver->animator = animator;
  // Needs the parts, rest pose, head collider and animator set above, and puts the head collider
  // in place before first use.
  driver->Apply();

  MyBloodUI* bar = AddHealthBar(root.get(), spec.barHeight * f, spec.barWidth * f);
  engine::AudioSource* voice = AddSource(root.get(), 1.0f);
  auto* geo = root->AddComponent<BirdBase>();
  geo->_id = rowId;
  geo->bloodUI = bar;
  geo->audioSource = voice;
  geo->randomRoar = engine::AudioClip::Load(CryPath(cry));
  geo->hitedSound = engine::AudioClip::Load(kBirdHitClip);
  geo->deathSound = engine::AudioClip::Load(kBirdDeathClip);
  auto* flaps = root->AddComponent<AnimalFootsteps>();
  flaps->source = voice;
  flaps->clip = engine::AudioClip::Load(kWingFlapClip);
  flaps->volumeScale = 0.5f;  // the bird's source is set for its cries; a wing beat is softer
  geo->wanderSpeed = spec.wanderSpeed;
  geo->fleeSpeed = spec.fleeSpeed;
  // Makes the flap rate 1 at the wander speed when multiplied by it; the wander speed must not be
  // zero.
  geo->flyspeedwithflyanispeed = 1.0f / spec.wanderSpeed;

  auto* spawned = root->AddComponent<GroundAniBirdBase>();
  // Both controllers get the same table row, so they refer to the same species.
  spawned->_id = rowId;
  return root;
}

}  // namespace content::animals
