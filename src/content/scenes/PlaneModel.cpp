#include "content/scenes/PlaneModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace content {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshData;
using engine::MeshKit;
using engine::Quaternion;
using engine::Vector3;

namespace {

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float InOutSine(float t) { return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Offsets of the body along each state's curve, in the plane object's space.
Vector3 CurveOffset(const std::string& state, float t) {
  t = Clamp01(t);
  if (state == PlaneStates::kArrive) {
    // From behind and high, diving down onto the line the game carries the plane along.
    const float u = OutQuad(t);
    return Lerp({6.0f, 55.0f, -260.0f}, Vector3::zero(), u);
  }
  if (state == PlaneStates::kArrive2) {
    // Out of the left, curving in over the hunting ground in a wide right-hand turn.
    const float u = InOutSine(t);
    const float a = (1.0f - u) * std::numbers::pi_v<float> * 0.5f;
    return {-150.0f * std::sin(a), 30.0f * (1.0f - u), -150.0f * (1.0f - std::cos(a)) - 60.0f * (1.0f - u)};
  }
  if (state == PlaneStates::kLand) {
    // A straight glide from the approach, touch-down at 70 % of the state, then the roll-out.
    constexpr float touch = 0.7f;
    if (t < touch) {
      const float u = t / touch;
      const float height = 60.0f * (1.0f - u) * (1.0f - u * 0.35f);
      return {0.0f, std::max(0.0f, height * (1.0f - u * u * 0.15f)), -420.0f + 350.0f * u};
    }
    const float u = (t - touch) / (1.0f - touch);
    return {0.0f, 0.0f, -70.0f + 70.0f * OutQuad(u)};
  }
  if (state == PlaneStates::kDepart) {
    // Full power, a short run, then a climbing turn away to the right.
    const float u = t;
    return {35.0f * u * u, 130.0f * u * u, 30.0f * u + 300.0f * u * u};
  }
  return Vector3::zero();
}

float StateCarry(const std::string& state) {
  return state == PlaneStates::kArrive || state == PlaneStates::kArrive2 ? 1.0f : 0.0f;
}

}  // namespace

PlanePose::Pose PlanePose::Evaluate(const std::string& state, float t) const {
  Pose pose;
  pose.offset = CurveOffset(state, t);
  pose.rotation = Quaternion::identity();
  if (state == PlaneStates::kIdle || state.empty()) return pose;

  // Heading from the direction of travel: the curve's change plus the carry along +z.
  engine::Animator* animator = GetComponent<engine::Animator>();
  float length = 6.0f;
  if (animator) {
    if (engine::AnimatorController* c = animator->controller()) {
      if (const auto* s = c->FindStateByName(state)) length = std::max(0.1f, s->length);
    }
  }
  const float dt = 0.02f;
  const float t0 = Clamp01(t - dt * 0.5f), t1 = Clamp01(t + dt * 0.5f);
  const float span = std::max(1e-4f, t1 - t0);
  Vector3 v = (CurveOffset(state, t1) - CurveOffset(state, t0)) / (span * length);
  v.z += carrySpeed * StateCarry(state);
  if (v.magnitude() < 0.5f) return pose;  // standing still: level
  const float heading = std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg;
  const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
  float pitch = -std::atan2(v.y, std::max(horizontal, 1e-3f)) * engine::Mathf::Rad2Deg;
  pitch = std::clamp(pitch, -25.0f, 25.0f);
  // Bank into the turn: the heading's rate of change.
  const float t2 = Clamp01(t + dt * 1.5f);
  Vector3 v2 = (CurveOffset(state, t2) - CurveOffset(state, t1)) / (std::max(1e-4f, t2 - t1) * length);
  v2.z += carrySpeed * StateCarry(state);
  float turn = 0.0f;
  if (std::sqrt(v2.x * v2.x + v2.z * v2.z) > 0.5f) {
    turn = engine::Mathf::DeltaAngle(heading, std::atan2(v2.x, v2.z) * engine::Mathf::Rad2Deg) /
           (std::max(1e-4f, t2 - t1) * length);
  }
  const float bank = std::clamp(-turn * 1.2f, -35.0f, 35.0f);
  // A touch of flare just before touch-down.
  if (state == PlaneStates::kLand && t > 0.62f && t < 0.72f) pitch -= 6.0f * std::sin((t - 0.62f) / 0.1f * 3.14159f);
  pose.rotation = Quaternion::Euler(pitch, heading, bank);
  return pose;
}

void PlanePose::LateUpdate() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  engine::Transform* b = body.Get();
  if (!animator || !b) return;
  const engine::AnimatorPose p = animator->GetPose();
  Pose pose = Evaluate(p.stateA, p.timeA);
  if (!p.stateB.empty() && p.weight > 0.0f) {
    const Pose to = Evaluate(p.stateB, p.timeB);
    pose.offset = Lerp(pose.offset, to.offset, p.weight);
    pose.rotation = Quaternion::Slerp(pose.rotation, to.rotation, p.weight);
  }
  // The first trigger starts the engine for good.
  if (parked && (p.stateA != PlaneStates::kIdle || !p.stateB.empty())) parked = false;
  const bool resting = parked;
  clock_ += engine::Time::deltaTime();
  if (!resting && p.stateA == PlaneStates::kIdle) {
    // Cruising: a slow bob and sway.
    pose.offset.y += 0.18f * std::sin(clock_ * 1.3f);
    pose.rotation = pose.rotation * Quaternion::Euler(0.0f, 0.0f, 1.5f * std::sin(clock_ * 0.9f));
  }
  b->SetLocalPosition(pose.offset);
  b->SetLocalRotation(pose.rotation);
  if (engine::Transform* prop = propeller.Get()) {
    if (!resting) propellerAngle_ = std::fmod(propellerAngle_ + engine::Time::deltaTime() * 1440.0f, 360.0f);
    prop->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, propellerAngle_));
  }
}

void PlanePose::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("body", body);
  r.Field("propeller", propeller);
  r.Field("carrySpeed", carrySpeed);
  r.Field("parked", parked);
}

engine::AnimatorController& PlaneController(float arrivalSeconds, float landingSeconds) {
  const std::string name = "Plane/" + std::to_string(static_cast<int>(arrivalSeconds * 100)) + "/" +
                           std::to_string(static_cast<int>(landingSeconds * 100));
  return engine::AnimatorController::Shared(name, [&](engine::AnimatorController& c) {
    c.AddTrigger("start");
    c.AddTrigger("start2");
    c.AddTrigger("start3");
    c.AddTrigger("end");
    c.AddState(PlaneStates::kIdle, 4.0f, true);
    c.AddState(PlaneStates::kArrive, arrivalSeconds, false);
    c.AddState(PlaneStates::kArrive2, arrivalSeconds, false);
    c.AddState(PlaneStates::kLand, landingSeconds, false);
    c.AddState(PlaneStates::kDepart, 7.0f, false);
    c.AddTransition(PlaneStates::kIdle, PlaneStates::kArrive).OnTrigger("start").WithDuration(0.0f);
    c.AddTransition(PlaneStates::kIdle, PlaneStates::kArrive2).OnTrigger("start2").WithDuration(0.0f);
    c.AddTransition(PlaneStates::kIdle, PlaneStates::kLand).OnTrigger("start3").WithDuration(0.0f);
    // The arrivals end on the line the game carries the plane along: back to cruising.
    c.AddTransition(PlaneStates::kArrive, PlaneStates::kIdle).WithExitTime(1.0f).WithDuration(0.3f);
    c.AddTransition(PlaneStates::kArrive2, PlaneStates::kIdle).WithExitTime(1.0f).WithDuration(0.3f);
    auto& depart = c.AddAnyStateTransition(PlaneStates::kDepart).OnTrigger("end").WithDuration(0.4f);
    depart.canTransitionToSelf = false;
  });
}

engine::AudioClip* PlaneEngineClip() {
  static std::unique_ptr<engine::AudioClip> clip;
  if (!clip) {
    // Two seconds that loop seamlessly: every partial makes whole cycles in the clip.
    engine::PcmData pcm;
    pcm.channels = 1;
    pcm.frequency = 22050;
    const int n = pcm.frequency * 2;
    pcm.samples.resize(static_cast<size_t>(n));
    uint32_t noise = 12345u;
    float lp = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(pcm.frequency);
      const float tau = 2.0f * std::numbers::pi_v<float>;
      // Engine firing at 48 Hz with harmonics, the blades chopping at 24 Hz.
      float s = 0.0f;
      for (int h = 1; h <= 6; ++h) s += std::sin(tau * 48.0f * static_cast<float>(h) * t) / static_cast<float>(h);
      const float chop = 0.65f + 0.35f * std::sin(tau * 24.0f * t);
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      lp += 0.08f * (white - lp);
      const float v = (0.32f * s + 0.5f * lp) * chop * 0.55f;
      pcm.samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 30000.0f);
    }
    clip = std::make_unique<engine::AudioClip>("PlaneEngine", std::move(pcm));
  }
  return clip.get();
}

namespace {

// The model is drawn with its wheels touching y = -1.6; lifted by this, they touch -kPlaneWheelDepth.
constexpr float kBodyLift = 1.6f - kPlaneWheelDepth;

// A tapering box between two cross-sections along z (the tail boom).
MeshData Taper(float z0, float w0, float h0, float y0, float z1, float w1, float h1, float y1, const Color& c) {
  MeshData m;
  const Vector3 a[4] = {{-w0, y0 - h0, z0}, {w0, y0 - h0, z0}, {w0, y0 + h0, z0}, {-w0, y0 + h0, z0}};
  const Vector3 b[4] = {{-w1, y1 - h1, z1}, {w1, y1 - h1, z1}, {w1, y1 + h1, z1}, {-w1, y1 + h1, z1}};
  const Vector3 centre((0.0f), (y0 + y1) * 0.5f, (z0 + z1) * 0.5f);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const Vector3 mid = (a[i] + a[j] + b[i] + b[j]) * 0.25f;
    m.AddTriangleFacing(a[i], a[j], b[j], c, mid - centre);
    m.AddTriangleFacing(a[i], b[j], b[i], c, mid - centre);
  }
  m.AddTriangleFacing(b[0], b[1], b[2], c, {0, 0, 1});
  m.AddTriangleFacing(b[0], b[2], b[3], c, {0, 0, 1});
  return m;
}

MeshData PlaneBody() {
  const Color hull{0.93f, 0.91f, 0.86f, 1.0f};
  const Color trim{0.78f, 0.16f, 0.12f, 1.0f};
  const Color glass{0.16f, 0.24f, 0.34f, 1.0f};
  const Color metal{0.28f, 0.29f, 0.31f, 1.0f};
  const Color tyre{0.08f, 0.08f, 0.08f, 1.0f};
  MeshData m;
  // Cabin and engine cowling; the origin is at the cabin's side door height.
  m.Append(MeshKit::Box({1.7f, 1.8f, 4.6f}, hull), Matrix4x4::Translate({0.0f, 0.0f, 0.6f}));
  m.Append(MeshKit::Box({1.74f, 0.35f, 4.64f}, trim), Matrix4x4::Translate({0.0f, -0.35f, 0.6f}));
  m.Append(Taper(-1.7f, 0.85f, 0.9f, 0.0f, -6.2f, 0.22f, 0.3f, 0.45f, hull));
  m.Append(MeshKit::Cylinder(0.82f, 0.72f, 1.3f, 8, metal),
           Matrix4x4::TRS({0.0f, -0.05f, 2.85f}, Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::one()));
  m.Append(MeshKit::Cone(0.3f, 0.55f, 8, trim),
           Matrix4x4::TRS({0.0f, -0.05f, 4.12f}, Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::one()));
  // Windows: windscreen and the side glazing.
  m.Append(MeshKit::Box({1.5f, 0.7f, 0.1f}, glass),
           Matrix4x4::TRS({0.0f, 0.55f, 2.25f}, Quaternion::Euler(-30.0f, 0.0f, 0.0f), Vector3::one()));
  for (float side : {-1.0f, 1.0f}) {
    m.Append(MeshKit::Box({0.06f, 0.6f, 2.4f}, glass), Matrix4x4::Translate({side * 0.86f, 0.45f, 0.9f}));
  }
  // High wing with struts, red tips.
  m.Append(MeshKit::Box({13.5f, 0.22f, 1.9f}, hull), Matrix4x4::Translate({0.0f, 1.05f, 0.9f}));
  for (float side : {-1.0f, 1.0f}) {
    m.Append(MeshKit::Box({1.6f, 0.24f, 1.92f}, trim), Matrix4x4::Translate({side * 6.2f, 1.05f, 0.9f}));
    // The struts meet the wing inboard, clear of the rider at the right-hand door.
    const Vector3 foot(side * 0.85f, -0.7f, 0.9f), top(side * 2.5f, 1.0f, 0.9f);
    const Vector3 mid = (foot + top) * 0.5f;
    const float len = (top - foot).magnitude();
    const float roll = std::atan2(top.x - foot.x, top.y - foot.y) * engine::Mathf::Rad2Deg;
    m.Append(MeshKit::Box({0.09f, len, 0.16f}, metal),
             Matrix4x4::TRS(mid, Quaternion::Euler(0.0f, 0.0f, -roll), Vector3::one()));
  }
  // Tail: horizontal stabiliser and fin.
  m.Append(MeshKit::Box({4.4f, 0.14f, 1.1f}, hull), Matrix4x4::Translate({0.0f, 0.5f, -5.7f}));
  m.Append(MeshKit::Box({4.45f, 0.15f, 0.3f}, trim), Matrix4x4::Translate({0.0f, 0.5f, -6.15f}));
  m.Append(Taper(-5.0f, 0.08f, 0.35f, 0.95f, -6.4f, 0.06f, 0.9f, 1.45f, trim));
  // Fixed landing gear: legs and wheels; the tyres touch y = -1.6 before the lift.
  for (float side : {-1.0f, 1.0f}) {
    m.Append(MeshKit::Box({0.12f, 1.0f, 0.14f}, metal),
             Matrix4x4::TRS({side * 0.95f, -1.05f, 1.6f}, Quaternion::Euler(0.0f, 0.0f, side * 18.0f),
                            Vector3::one()));
    m.Append(MeshKit::Cylinder(0.36f, 0.36f, 0.22f, 8, tyre),
             Matrix4x4::TRS({side * 1.15f, -1.24f, 1.6f}, Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::one()));
  }
  m.Append(MeshKit::Cylinder(0.16f, 0.16f, 0.1f, 6, tyre),
           Matrix4x4::TRS({0.0f, 0.05f, -6.0f}, Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::one()));
  // Lift it so the rider's eye, at the origin, is under the cabin floor level and the wing stays
  // above the level view.
  m.Transform(Matrix4x4::Translate({0.0f, kBodyLift, 0.0f}));
  m.Flatten();
  return m;
}

MeshData Propeller() {
  const Color blade{0.12f, 0.12f, 0.13f, 1.0f};
  const Color tip{0.95f, 0.8f, 0.15f, 1.0f};
  MeshData m;
  m.Append(MeshKit::Box({0.18f, 2.3f, 0.06f}, blade));
  for (float side : {-1.0f, 1.0f}) {
    m.Append(MeshKit::Box({0.19f, 0.2f, 0.07f}, tip), Matrix4x4::Translate({0.0f, side * 1.08f, 0.0f}));
  }
  return m;
}

// The plane's parts are the same in every scene: made once per run.
struct PlaneMeshes {
  std::shared_ptr<engine::Mesh> body, propeller;
};
const PlaneMeshes& Meshes() {
  static PlaneMeshes m{PlaneBody().ToMesh("PlaneBody"), Propeller().ToMesh("Propeller")};
  return m;
}

std::shared_ptr<engine::Material> PlaneMaterial() {
  static std::shared_ptr<engine::Material> mat = [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Plane");
    return m;
  }();
  return mat;
}

}  // namespace

engine::GameObject* BuildPlane(engine::Transform* parent, float arrivalSeconds, bool parked) {
  engine::GameObject* plane = engine::GameObject::Create("PlaneModule", parent);
  auto* animator = plane->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = &PlaneController(arrivalSeconds, arrivalSeconds);

  engine::GameObject* body = engine::GameObject::Create("Body", plane->transform());
  body->AddComponent<engine::MeshFilter>()->SetSharedMesh(Meshes().body);
  auto* bodyRenderer = body->AddComponent<engine::MeshRenderer>();
  bodyRenderer->SetSharedMaterial(PlaneMaterial());

  engine::GameObject* prop = engine::GameObject::Create("Propeller", body->transform());
  prop->transform()->SetLocalPosition({0.0f, kBodyLift - 0.05f, 4.25f});
  prop->AddComponent<engine::MeshFilter>()->SetSharedMesh(Meshes().propeller);
  prop->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PlaneMaterial());

  // The chase view of the arrival and departure: behind, above and a little to the right,
  // looking ahead past the right wing toward the hunting ground.
  engine::GameObject* anchor = engine::GameObject::Create("PlaneModuleCamer", body->transform());
  anchor->transform()->SetLocalPosition({4.0f, kBodyLift + 3.4f, -15.5f});
  anchor->transform()->SetLocalRotation(Quaternion::Euler(9.0f, 8.0f, 0.0f));

  engine::GameObject* audio = engine::GameObject::Create("planeaudio", plane->transform());
  auto* source = audio->AddComponent<engine::AudioSource>();
  source->clip = PlaneEngineClip();
  source->loop = true;
  source->playOnAwake = false;
  source->volume = 0.55f;

  auto* pose = plane->AddComponent<PlanePose>();
  pose->body = body->transform();
  pose->propeller = prop->transform();
  pose->parked = parked;
  return plane;
}

}  // namespace content
