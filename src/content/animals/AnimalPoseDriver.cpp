/*
 * Turns the animator's state name and normalised time into rotations of an animal's parts. Apply
 * evaluates Quadruped or Bird, depending on the plan, blends in the next state during a
 * transition, and lays the result over the rest pose stored when the model was built. It then
 * moves the head collider to the newly posed head. No pose is carried over from one frame to the
 * next, so skipped frames leave no error behind.
 */
#include "content/animals/AnimalPoseDriver.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/time/Time.h"

using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

constexpr float kTau = engine::Mathf::PI * 2.0f;

// Everything a pose sets; poses blend field by field during transitions.
struct Pose {
  Vector3 offset;  // of the body, in the model's space
  // Angles are in degrees. Positive pitch and neck tip the front down; a negative upper leg angle
  // swings the leg forward.
  float pitch = 0, roll = 0, yaw = 0;
  float neck = 0, headPitch = 0, headYaw = 0;
  float tailYaw = 0, tailPitch = 0;
  float upper[4] = {0, 0, 0, 0};
  float lower[4] = {0, 0, 0, 0};
  float trunk = 0;
  float wing = 0, wingTip = 0;  // birds: raise of the inner wing and the tip, degrees

  // A weight of 0 keeps this pose and 1 gives the other: neck 0 towards 28 at 0.25 gives 7. Angles
  // mix as plain numbers, without wrapping at 360. A new field needs its line here to take part in
  // transitions.
  void BlendTowards(const Pose& o, float w) {
    auto mix = [w](float a, float b) { return a + (b - a) * w; };
    offset = offset + (o.offset - offset) * w;
    pitch = mix(pitch, o.pitch), roll = mix(roll, o.roll), yaw = mix(yaw, o.yaw);
    neck = mix(neck, o.neck), headPitch = mix(headPitch, o.headPitch), headYaw = mix(headYaw, o.headYaw);
    tailYaw = mix(tailYaw, o.tailYaw), tailPitch = mix(tailPitch, o.tailPitch);
    for (int i = 0; i < 4; ++i) upper[i] = mix(upper[i], o.upper[i]), lower[i] = mix(lower[i], o.lower[i]);
    trunk = mix(trunk, o.trunk);
    wing = mix(wing, o.wing), wingTip = mix(wingTip, o.wingTip);
  }
};

// Smooth step from 0 at a to 1 at b, held flat outside; a must be less than b. Ease(0.35, 0.55,
// 0.45) has x = 0.5 and gives 0.5.
float Ease(float a, float b, float t) {
  const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

bool Is(std::string_view state, std::string_view name) { return state == name; }

Pose Quadruped(const AnimalPoseDriver& d, std::string_view state, float t, float clock) {
  Pose p;
  // Damps the motion of heavy animals: heaviness 0 gives 1, heaviness 1 gives 0.4.
  const float light = 1.0f - d.heaviness * 0.6f;
  // Tail and ears never stand quite still.
  p.tailYaw = std::sin(clock * 2.1f) * 12.0f;
  if (Is(state, "walk")) {
    // Lateral walk: back left, front left, back right, front right a quarter apart.
    static constexpr float kPhase[4] = {0.25f, 0.75f, 0.0f, 0.5f};
    for (int i = 0; i < 4; ++i) {
      const float a = kTau * (t + kPhase[i]);
      p.upper[i] = -std::sin(a) * d.stride;
      // The knee bends only while the cosine is positive, which is the half of the cycle when the
      // leg swings forward. With stride 25 and knee 35, a = 0 gives an upright leg bent by 35; a
      // quarter cycle later it is 25 forward and straight.
      p.lower[i] = std::max(0.0f, std::cos(a)) * d.knee;
    }
    p.offset.y = std::cos(t * kTau * 2) * 0.025f * d.hipHeight * light;
    p.neck = std::sin(t * kTau * 2) * 4.0f * light;
    p.tailYaw = std::sin(t * kTau) * 18.0f;
    p.trunk = std::sin(t * kTau) * 10.0f;
  } else if (Is(state, "run")) {
    // Gallop: the front pair, then the back pair half a stride later.
    static constexpr float kPhase[4] = {0.0f, 0.1f, 0.5f, 0.6f};
    for (int i = 0; i < 4; ++i) {
      const float a = kTau * (t + kPhase[i]);
      p.upper[i] = -std::sin(a) * d.stride * 1.6f;
      p.lower[i] = std::max(0.0f, std::cos(a)) * d.knee * 1.4f;
    }
    p.pitch = std::sin(t * kTau) * 6.0f * light;
    // The sine is shifted into 0 to 1, so the gallop lifts the body but never sinks it below rest.
    p.offset.y = (0.5f + 0.5f * std::sin(t * kTau + 1.2f)) * 0.08f * d.hipHeight * light;
    p.neck = -std::sin(t * kTau) * 8.0f * light - 6.0f;
    p.tailPitch = -25.0f;
    p.tailYaw = std::sin(t * kTau * 2) * 10.0f;
    p.trunk = -20.0f + std::sin(t * kTau) * 15.0f;
  } else if (Is(state, "attack")) {
    // Crouch, then lunge forward with the head down.
    const float wind = Ease(0.0f, 0.35f, t) * (1.0f - Ease(0.35f, 0.5f, t));
    // The crouch peaks at 0.35 and is gone by 0.5; the lunge is full from 0.55 to 0.7 and back to
    // zero at 1. The body therefore moves from 0.1 of its length behind rest to 0.35 ahead, then
    // returns.
    const float lunge = Ease(0.35f, 0.55f, t) * (1.0f - Ease(0.7f, 1.0f, t));
    p.offset.z = (lunge * 0.35f - wind * 0.1f) * d.bodyLength;
    p.offset.y = -wind * 0.1f * d.hipHeight;
    p.pitch = wind * 6.0f - lunge * 10.0f;
    p.neck = lunge * 28.0f - wind * 10.0f;
    p.headPitch = -lunge * 10.0f;
    p.upper[0] = p.upper[1] = -lunge * 35.0f;
    p.upper[2] = p.upper[3] = lunge * 20.0f;
    p.tailPitch = -40.0f * (wind + lunge);
    p.trunk = -50.0f * lunge;
  } else if (Is(state, "attacked")) {
    // Flinch: thrown back and sideways, head up.
    const float k = std::sin(engine::Mathf::PI * std::clamp(t, 0.0f, 1.0f));
    // k rises from 0 to 1 and falls back, so the flinch ends at rest; the clamp holds it there
    // after t passes 1.
    p.offset.z = -0.08f * d.bodyLength * k;
    p.roll = 12.0f * k;
    p.pitch = -8.0f * k;
    p.neck = -18.0f * k;
    p.headPitch = -12.0f * k;
    p.upper[0] = p.upper[1] = -15.0f * k;
    p.tailPitch = -30.0f * k;
    p.trunk = -40.0f * k;
  } else if (Is(state, "die")) {
    // Buckle, then fall onto the side, legs stiff.
    const float buckle = Ease(0.0f, 0.3f, t);
    const float fall = Ease(0.2f, 0.75f, t);
    p.roll = 86.0f * fall;
    // Lowers the body pivot from hip height to half the body's width, where it lies on its side:
    // 1.0 and 0.3 give a drop of 0.7. The buckle's share fades out as the fall takes over.
    p.offset.y = -(d.hipHeight - d.halfWidth) * fall - 0.1f * d.hipHeight * buckle * (1 - fall);
    p.pitch = 8.0f * buckle * (1 - fall);
    p.neck = 20.0f * buckle - 30.0f * fall;
    p.headPitch = 10.0f * fall;
    p.upper[0] = p.upper[1] = -25.0f * fall;
    p.upper[2] = p.upper[3] = 25.0f * fall;
    p.lower[0] = p.lower[1] = p.lower[2] = p.lower[3] = 40.0f * buckle * (1 - fall);
    // Cancels the sway set at the top, so a dead animal's tail lies still.
    p.tailYaw = 0;
    p.trunk = 30.0f * fall;
  } else {
    // Standing: breathing, now and then a lowered head to graze and a look around.
    p.offset.y = std::sin(clock * 1.7f) * 0.006f * d.hipHeight;
    // Also the pose for any state name without a branch above. The head goes down from 0.15 to
    // 0.3, stays down until 0.65 and is up again by 0.8; looking around fades out meanwhile.
    const float graze = Ease(0.15f, 0.3f, t) * (1.0f - Ease(0.65f, 0.8f, t));
    p.neck = graze * d.graze * light;
    p.headPitch = graze * 15.0f * light;
    p.headYaw = std::sin(t * kTau) * 12.0f * (1 - graze);
    p.trunk = std::sin(clock * 1.3f) * 12.0f + graze * 20.0f;
  }
  return p;
}

Pose Bird(const AnimalPoseDriver& d, std::string_view state, float t, float clock) {
  Pose p;
  if (Is(state, "glide")) {
    p.wing = 6.0f + std::sin(clock * 1.5f) * 3.0f;
    p.wingTip = 4.0f;
    p.roll = std::sin(clock * 0.7f) * 8.0f;
    p.tailYaw = std::sin(clock * 0.9f) * 6.0f;
  } else if (Is(state, "hited")) {
    // Tumble once round, wings flailing.
    p.roll = 360.0f * Ease(0.0f, 0.8f, t);
    p.pitch = std::sin(t * engine::Mathf::PI) * 30.0f;
    p.wing = std::sin(t * kTau * 3) * 50.0f;
    p.wingTip = std::sin(t * kTau * 3 - 1.0f) * 40.0f;
  } else if (Is(state, "fall")) {
    // Nose down, spinning, wings thrown up.
    p.pitch = 55.0f;
    p.roll = 360.0f * t;
    p.wing = 60.0f + std::sin(clock * 20.0f) * 10.0f;
    p.wingTip = -30.0f;
    p.headPitch = 30.0f;
  } else if (Is(state, "grounddeath")) {
    // On its side on the ground, one wing spread.
    const float k = Ease(0.0f, 0.5f, t);
    p.roll = 80.0f * k;
    // Settles by the middle of the state and then holds, with the body at restHeight.
    p.offset.y = d.restHeight * k;
    p.wing = -10.0f * k;
    p.wingTip = -20.0f * k;
    p.headPitch = 40.0f * k;
    p.neck = 0;
  } else {
    // Flapping flight.
    const float a = t * kTau;
    p.wing = 10.0f + std::sin(a) * 38.0f;
    // The tip lags the inner wing by 0.8 radians, so the wing bends through each beat.
    p.wingTip = std::sin(a - 0.8f) * 28.0f;
    // The body moves against the wings: it sinks as they rise and lifts as they come down.
    p.offset.y = -std::sin(a) * 0.04f * d.halfWidth * 4.0f;
    p.headPitch = std::sin(a) * 3.0f;
    p.tailPitch = std::sin(a + 0.5f) * 6.0f;
  }
  (void)clock;
  return p;
}

}  // namespace

// Lists every data field of the class after the base's own; a field added to the header needs its
// line here too.
void AnimalPoseDriver::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("animator", animator);
  r.Field("model", model);
  r.Field("headCollider", headCollider);
  r.Field("headColliderOffset", headColliderOffset);
  r.Field("plan", plan);
  r.Field("body", body);
  r.Field("neck", neck);
  r.Field("head", head);
  r.Field("tail", tail);
  r.Field("upperLegs", upperLegs);
  r.Field("lowerLegs", lowerLegs);
  r.Field("innerWings", innerWings);
  r.Field("outerWings", outerWings);
  r.Field("trunk", trunk);
  r.Field("restPositions", restPositions);
  r.Field("restRotations", restRotations);
  r.Field("stride", stride);
  r.Field("knee", knee);
  r.Field("hipHeight", hipHeight);
  r.Field("halfWidth", halfWidth);
  r.Field("bodyLength", bodyLength);
  r.Field("heaviness", heaviness);
  r.Field("restHeight", restHeight);
  r.Field("graze", graze);
}

void AnimalPoseDriver::LateUpdate() {
  // Nobody sees an animal no camera drew last frame: its pose can wait, which keeps headless
  // battles and far herds cheap.
  engine::PosedMeshRenderer* m = model.Get();
  if (m == nullptr || !m->isVisible()) return;
  Apply();
}

void AnimalPoseDriver::Apply() {
  engine::PosedMeshRenderer* m = model.Get();
  engine::Animator* a = animator.Get();
  // The rest arrays are indexed by part number below, so both must have one entry per part;
  // otherwise the model is left as it is.
  if (m == nullptr || restPositions.size() != static_cast<size_t>(m->partCount()) ||
      restRotations.size() != restPositions.size()) {
    return;
  }
  // Each animal's idle sways at its own moment.
  const float clock = engine::Time::time() + static_cast<float>(GetInstanceID() % 97) * 0.37f;
  engine::AnimatorPose state;
  if (a != nullptr) state = a->GetPose();
  auto evaluate = [&](std::string_view name, float t) {
    return plan == Plan::Bird ? Bird(*this, name, t, clock) : Quadruped(*this, name, t, clock);
  };
  Pose pose = evaluate(state.stateA, state.timeA);
  // The second state is evaluated only while a transition has weight and names a target.
  if (state.weight > 0 && !state.stateB.empty()) pose.BlendTowards(evaluate(state.stateB, state.timeB), state.weight);

  // Turns are applied to the stored rest pose, not the current one, so repeated calls do not add
  // up. Parts the animal lacks have index -1 and are skipped.
  auto set = [&](int part, const Vector3& offset, const Quaternion& turn) {
    if (part < 0 || part >= m->partCount()) return;
    const auto i = static_cast<size_t>(part);
    m->SetPartPose(part, restPositions[i] + offset, restRotations[i] * turn);
  };
  set(body, pose.offset, Quaternion::Euler(pose.pitch, pose.yaw, pose.roll));
  set(neck, Vector3::zero(), Quaternion::Euler(pose.neck, 0, 0));
  set(head, Vector3::zero(), Quaternion::Euler(pose.headPitch, pose.headYaw, 0));
  set(tail, Vector3::zero(), Quaternion::Euler(pose.tailPitch, pose.tailYaw, 0));
  // Pose holds four leg angles, so further entries are ignored.
  for (size_t i = 0; i < upperLegs.size() && i < 4; ++i) set(upperLegs[i], Vector3::zero(), Quaternion::Euler(pose.upper[i], 0, 0));
  for (size_t i = 0; i < lowerLegs.size() && i < 4; ++i) set(lowerLegs[i], Vector3::zero(), Quaternion::Euler(pose.lower[i], 0, 0));
  // Later segments curl more: a trunk angle of 10 gives 6, 10 and 14 degrees for the first three.
  for (size_t i = 0; i < trunk.size(); ++i) {
    set(trunk[i], Vector3::zero(), Quaternion::Euler(pose.trunk * (0.6f + 0.4f * static_cast<float>(i)), 0, 0));
  }
  // Left wing reaches along -x: raising it is a negative roll; the right one mirrors it.
  for (size_t i = 0; i < innerWings.size() && i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    set(innerWings[i], Vector3::zero(), Quaternion::Euler(0, 0, side * pose.wing));
  }
  for (size_t i = 0; i < outerWings.size() && i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    set(outerWings[i], Vector3::zero(), Quaternion::Euler(0, 0, side * pose.wingTip));
  }
  // Must come after the parts are set, since it reads the head's new matrix. Only the x scale is
  // used and the model's own rotation is not, so the model must be scaled evenly and not turned
  // under its parent. At scale 2, a head point 1 up lands 2 above the model's position.
  if (engine::Transform* hc = headCollider.Get(); hc != nullptr && head >= 0) {
    // The model may be scaled under the animal's object; the collider sits beside it.
    const float scale = m->transform()->localScale().x;
    hc->SetLocalPosition(m->transform()->localPosition() + m->PartLocalMatrix(head).MultiplyPoint3x4(headColliderOffset) * scale);
  }
}

}  // namespace content::animals
