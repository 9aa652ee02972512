/*
 * Runs a particle emitter on the CPU. Advance is the heart of it: it scales the time step, ages
 * and moves the living particles, lets StepEmission create new ones by rate and bursts, then
 * refreshes the bounds and checks whether the run is over. Play, Stop, Pause and Clear change the
 * state and particle list that Advance works on, and Simulate feeds it short steps. Restart sets
 * clock, delay, accumulator and burst counters together, so a new run has to begin there. Random
 * values come from one lazily seeded generator per system.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Simulate() walks in steps no longer than this, so bursts and lifetimes land in order.
constexpr float kSimulateStep = 1.0f / 30.0f;

uint32_t NextAutoSeed() {
  // A linear congruential step that wraps at 2^32. The starting value is fixed, so systems that
  // ask in the same order get the same seeds in each program run.
  static uint32_t counter = 0x9e3779b9u;
  counter = counter * 1664525u + 1013904223u;
  return counter;
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleSystem::OnEnable() {
  (void)material();
  (void)mesh();
  if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
  // Each activation replays, as pooled effects rely on.
  if (playOnAwake) {
    // Restart resets the clock but does not remove particles, so old ones are cleared first.
    Clear(false);
    Restart();
  }
}

void ParticleSystem::OnDisable() {
  if (RenderWorld* w = RenderWorld::Existing()) w->Remove(this);
  particles_.clear();
  state_ = State::Stopped;
  UpdateBounds();
}

void ParticleSystem::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("duration", duration);
  r.Field("loop", loop);
  r.Field("prewarm", prewarm);
  r.Field("playOnAwake", playOnAwake);
  r.Field("startDelay", startDelay);
  r.Field("startLifetime.min", startLifetime.min);
  r.Field("startLifetime.max", startLifetime.max);
  r.Field("startSpeed.min", startSpeed.min);
  r.Field("startSpeed.max", startSpeed.max);
  r.Field("startSize.min", startSize.min);
  r.Field("startSize.max", startSize.max);
  r.Field("startRotation.min", startRotation.min);
  r.Field("startRotation.max", startRotation.max);
  r.Field("startColor.min", startColor.min);
  r.Field("startColor.max", startColor.max);
  r.Field("gravityModifier", gravityModifier);
  r.Field("simulationSpace", simulationSpace);
  r.Field("simulationSpeed", simulationSpeed);
  r.Field("useUnscaledTime", useUnscaledTime);
  r.Field("maxParticles", maxParticles);
  r.Field("stopAction", stopAction);
  r.Field("useAutoRandomSeed", useAutoRandomSeed);
  r.Field("randomSeed", randomSeed);
  r.Field("emissionEnabled", emissionEnabled);
  r.Field("rateOverTime", rateOverTime);
  // Bursts are stored as four parallel lists in which one index means one burst. GetBursts stops
  // at the shortest list, so uneven lengths are tolerated.
  r.Field("burstTimes", burstTime_);
  r.Field("burstCounts", burstCount_);
  r.Field("burstCycles", burstCycles_);
  r.Field("burstIntervals", burstInterval_);
  r.Field("shapeEnabled", shapeEnabled);
  r.Field("shapeType", shapeType);
  r.Field("shapeRadius", shapeRadius);
  r.Field("shapeAngle", shapeAngle);
  r.Field("radiusThickness", radiusThickness);
  r.Field("shapeBoxSize", shapeBoxSize);
  r.Field("shapePosition", shapePosition);
  r.Field("velocityOverLifetime", velocityOverLifetime);
  r.Field("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
  r.Field("colorOverLifetimeStart", colorOverLifetimeStart);
  r.Field("colorOverLifetimeEnd", colorOverLifetimeEnd);
  r.Field("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled);
  r.Field("sizeOverLifetimeStart", sizeOverLifetimeStart);
  r.Field("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
  r.Field("rotationOverLifetime.min", rotationOverLifetime.min);
  r.Field("rotationOverLifetime.max", rotationOverLifetime.max);
  r.Field("renderMode", renderMode);
  r.Field("lengthScale", lengthScale);
  r.Field("velocityScale", velocityScale);
  r.Field("material", material_);
  r.Field("mesh", mesh_);
}

void ParticleSystem::SetBursts(const std::vector<ParticleBurst>& bursts) {
  burstTime_.clear();
  burstCount_.clear();
  burstCycles_.clear();
  burstInterval_.clear();
  for (const auto& b : bursts) AddBurst(b);
}

void ParticleSystem::AddBurst(const ParticleBurst& burst) {
  burstTime_.push_back(burst.time);
  burstCount_.push_back(burst.count);
  burstCycles_.push_back(burst.cycleCount);
  burstInterval_.push_back(burst.repeatInterval);
}

std::vector<ParticleBurst> ParticleSystem::GetBursts() const {
  std::vector<ParticleBurst> out;
  const size_t n =
      std::min({burstTime_.size(), burstCount_.size(), burstCycles_.size(), burstInterval_.size()});
  for (size_t i = 0; i < n; ++i)
    out.push_back({burstTime_[i], burstCount_[i], burstCycles_[i], burstInterval_[i]});
  return out;
}

void ParticleSystem::SetMaterial(Material* material) {
  material_ = material;
  materialOwner_.Sync(material_);
}

void ParticleSystem::SetMesh(Mesh* mesh) {
  mesh_ = mesh;
  meshOwner_.Sync(mesh_);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

float ParticleSystem::Random01() {
  // Seeding waits for the first draw, so useAutoRandomSeed and randomSeed can still be set after
  // the system is created.
  if (!seeded_) {
    rng_.seed(useAutoRandomSeed ? NextAutoSeed() : randomSeed);
    seeded_ = true;
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::Restart() {
  state_ = State::Playing;
  time_ = 0.0f;
  delayLeft_ = std::max(0.0f, startDelay);
  emitAccumulator_ = 0.0;
  burstCyclesDone_.assign(burstTime_.size(), 0);
  if (!useAutoRandomSeed) seeded_ = false;  // a fixed seed replays the same particles
  if (prewarm && loop) {
    // One full cycle, without the start delay, ends where the next cycle begins.
    delayLeft_ = 0.0f;
    // Advance multiplies by simulationSpeed, so the division cancels it and the prewarm covers
    // duration seconds of simulated time: at speed 2 a step of 1/30 is passed as 1/60. At speed 0
    // nothing moves, but the loop still ends because left shrinks regardless.
    for (float left = std::max(duration, 1e-3f); left > 0.0f; left -= kSimulateStep) {
      Advance(std::min(left, kSimulateStep) / std::max(simulationSpeed, 1e-6f));
    }
    delayLeft_ = std::max(0.0f, startDelay);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    // A paused system goes on where it was, a stopped one starts over, and a playing one is left
    // alone. Particles still alive after a stop survive the restart.
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
    } else if (ps.state_ == State::Stopped) {
      ps.Restart();
    }
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    // Without the clear, living particles keep moving until they die, since Advance returns early
    // for a stopped system only when none are left.
    ps.state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      ps.particles_.clear();
      ps.UpdateBounds();
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    ps.particles_.clear();
    ps.UpdateBounds();
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& ps) {
    if (restart) {
      ps.particles_.clear();
      ps.Restart();
    } else if (ps.state_ != State::Playing) {
      ps.state_ = State::Playing;
    }
    // A negative t counts as 0. For t = 0.05 the steps are about 0.033 and 0.017; simulationSpeed
    // still applies inside Advance.
    float left = std::max(0.0f, t);
    while (left > 0.0f) {
      const float step = std::min(left, kSimulateStep);
      ps.Advance(step);
      left -= step;
    }
    // Left paused so that later Advance calls do nothing until the state changes; a system that
    // finished on the way stays stopped.
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren || !gameObject()) return state_ == State::Playing || !particles_.empty();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    if (ps->state_ == State::Playing || !ps->particles_.empty()) return true;
  }
  return false;
}

bool ParticleSystem::isEmitting() const {
  return state_ == State::Playing && emissionEnabled && (loop || time_ < duration);
}

void ParticleSystem::Emit(int count) {
  // Works in any state. The bounds are refreshed here because EmitMany leaves that to its caller.
  EmitMany(count);
  UpdateBounds();
}

void ParticleSystem::EmitMany(int count) {
  // Particles beyond maxParticles are dropped, not kept for later; a count of zero or less adds
  // none.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Vector3 pos = Vector3::zero();
  Vector3 dir = Vector3::forward();
  if (shapeEnabled) {
    const float thick = Mathf::Clamp01(radiusThickness);
    switch (shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        // A uniform z and a uniform angle spread directions evenly over the sphere; s is the
        // radius of the circle at that z.
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * 2.0f * Mathf::PI;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
        if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
        // radiusThickness 0 puts particles on the surface and 1 fills the ball, where the cube
        // root keeps the density even. With 0.5 and a draw of 0.125 the share is 1 - 0.5 * (1 -
        // 0.5) = 0.75.
        const float r = shapeRadius * (1.0f - thick * (1.0f - std::cbrt(Random01())));
        pos = dir * r;
        break;
      }
      case ParticleSystemShapeType::Cone: {
        const float a = Random01() * 2.0f * Mathf::PI;
        const float rr = 1.0f - thick * (1.0f - std::sqrt(Random01()));  // share of the radius
        const float sinA = std::sin(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        const float cosA = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        pos = {std::cos(a) * rr * shapeRadius, std::sin(a) * rr * shapeRadius, 0.0f};
        // The lean grows with distance from the middle: at shapeAngle 30 a rim particle leaves at
        // 30 degrees, one at half the radius at about 16, and one in the middle straight ahead.
        dir = Vector3(std::cos(a) * rr * sinA, std::sin(a) * rr * sinA, cosA).normalized();
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = {(Random01() - 0.5f) * shapeBoxSize.x, (Random01() - 0.5f) * shapeBoxSize.y,
               (Random01() - 0.5f) * shapeBoxSize.z};
        dir = Vector3::forward();
        break;
      case ParticleSystemShapeType::Circle: {
        const float a = Random01() * 2.0f * Mathf::PI;
        const float rr = 1.0f - thick * (1.0f - std::sqrt(Random01()));
        dir = {std::cos(a), std::sin(a), 0.0f};
        pos = dir * (rr * shapeRadius);
        break;
      }
    }
    pos += shapePosition;
  }
  Particle p;
  const float speed = startSpeed.Evaluate(Random01());
  // World particles go through the transform once, at birth, and then stay behind when the object
  // moves; local ones are stored relative to it.
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.startLifetime = p.remainingLifetime = std::max(1e-4f, startLifetime.Evaluate(Random01()));
  p.startSize = startSize.Evaluate(Random01());
  p.rotation = startRotation.Evaluate(Random01());
  p.angularVelocity = rotationOverLifetime.Evaluate(Random01());
  p.startColor = Color::LerpUnclamped(startColor.min, startColor.max, Random01());
  // The factor is the largest float below 2^32, so the product fits uint32_t.
  p.randomSeed = static_cast<uint32_t>(Random01() * 4294967040.0f);
  particles_.push_back(p);
}

void ParticleSystem::StepEmission(float dt) {
  float remaining = dt;
  const float cycle = std::max(duration, 1e-3f);
  while (remaining > 0.0f) {
    if (!loop && time_ >= cycle) return;
    // Steps end at the cycle boundary: with duration 1, time_ 0.9 and dt 0.3, a looping system
    // does 0.1, wraps to 0 and does the remaining 0.2, while a non-looping one stops.
    const float step = std::min(remaining, cycle - time_);
    const float from = time_;
    const float to = time_ + step;
    if (emissionEnabled) {
      // Fractions carry over: 45 per second over steps of 1/30 adds 1.5 each time, so one particle
      // comes out, then two, then one again.
      emitAccumulator_ += static_cast<double>(std::max(0.0f, rateOverTime)) * step;
      // The small allowance keeps float steps of a whole count from landing just below it.
      const int n = static_cast<int>(std::floor(emitAccumulator_ + 1e-6));
      emitAccumulator_ -= n;
      EmitMany(n);
      for (size_t b = 0; b < burstTime_.size() && b < burstCount_.size(); ++b) {
        if (burstCyclesDone_.size() < burstTime_.size()) burstCyclesDone_.resize(burstTime_.size(), 0);
        const int cycles = b < burstCycles_.size() ? std::max(1, burstCycles_[b]) : 1;
        const float interval = b < burstInterval_.size() ? std::max(1e-4f, burstInterval_[b]) : 0.01f;
        while (burstCyclesDone_[b] < cycles) {
          // Time 0.5 with interval 0.2 and 3 cycles is due at 0.5, 0.7 and 0.9; with duration 0.8
          // the last one never fires.
          const float bt = burstTime_[b] + interval * static_cast<float>(burstCyclesDone_[b]);
          if (bt >= cycle || bt >= to) break;
          // The window includes from but not to, so a burst on a step border fires once. One that
          // fell due while emission was off is counted without emitting, instead of firing late.
          if (bt >= from) EmitMany(burstCount_[b]);
          ++burstCyclesDone_[b];
        }
      }
    }
    time_ = to;
    remaining -= step;
    if (time_ >= cycle && loop) {
      time_ = 0.0f;
      burstCyclesDone_.assign(burstTime_.size(), 0);
    }
  }
}

void ParticleSystem::Advance(float dt) {
  if (state_ == State::Paused || dt <= 0.0f) return;
  dt *= std::max(0.0f, simulationSpeed);
  if (state_ == State::Stopped && particles_.empty()) return;

  Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local positions turn with the object, so gravity, which points down in the world, has to be
  // expressed in its axes.
  if (simulationSpace == ParticleSystemSimulationSpace::Local && transform()) {
    gravity = transform()->InverseTransformDirection(gravity);
  }
  const Vector3 drift = velocityOverLifetime;
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) continue;
    // Velocity changes first, and the move uses the new value. drift is added to the move only, so
    // it does not build up.
    p.velocity += gravity * dt;
    p.position += (p.velocity + drift) * dt;
    p.rotation += p.angularVelocity * dt;
    // Survivors slide down over dead ones in their old order; alive never passes i, so nothing
    // unread is overwritten.
    particles_[alive++] = p;
  }
  particles_.resize(alive);

  // Emission comes after the movement, so new particles keep their birth state until the next
  // step.
  if (state_ == State::Playing) {
    if (delayLeft_ > 0.0f) {
      delayLeft_ -= dt;
      // Only the time past the delay is emitted: 0.01 left and a dt of 0.03 give 0.02.
      if (delayLeft_ <= 0.0f) StepEmission(-delayLeft_);
    } else {
      StepEmission(dt);
    }
  }
  UpdateBounds();
  FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
  // The floor on duration matches the one in StepEmission, where time_ stops. The stop action
  // waits for the last particle to die, and the state changes before it so that it runs once.
  if (state_ != State::Playing || loop || time_ < std::max(duration, 1e-3f) || !particles_.empty()) return;
  state_ = State::Stopped;
  switch (stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      if (gameObject()) gameObject()->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      if (gameObject()) Object::Destroy(gameObject());
      break;
  }
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
  if (!colorOverLifetimeEnabled) return p.startColor;
  return Mul(p.startColor,
             Color::LerpUnclamped(colorOverLifetimeStart, colorOverLifetimeEnd, Mathf::Clamp01(p.age01())));
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  if (!sizeOverLifetimeEnabled) return p.startSize;
  return p.startSize *
         Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, Mathf::Clamp01(p.age01()));
}

void ParticleSystem::UpdateBounds() {
  const Transform* t = transform();
  const Vector3 origin = t ? t->position() : Vector3::zero();
  if (particles_.empty()) {
    bounds_ = Bounds(origin, Vector3::zero());
    return;
  }
  const bool local = simulationSpace == ParticleSystemSimulationSpace::Local && t;
  Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
  Vector3 hi = -lo;
  float maxSize = 0.0f;
  for (const auto& p : particles_) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
    maxSize = std::max(maxSize, std::fabs(p.startSize));
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  if (local) {
    // Rotation and scale spread the box; take the corners.
    const Matrix4x4 m = t->localToWorldMatrix();
    // Starts at a real corner, so the world origin is not drawn into the box.
    Bounds w(m.MultiplyPoint3x4(lo), Vector3::zero());
    for (int c = 0; c < 8; ++c) {
      w.Encapsulate(
          m.MultiplyPoint3x4({(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z}));
    }
    b = w;
  }
  // Particle positions are points, so the box needs a margin for the largest size. Size runs in a
  // straight line between its two factors, so the larger one bounds it; a factor below 1 still
  // counts as 1.
  const float grow =
      maxSize *
      std::max(1.0f, sizeOverLifetimeEnabled ? std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd) : 1.0f) *
      (renderMode == ParticleSystemRenderMode::Stretch ? std::max(1.0f, lengthScale) : 1.0f);
  b.Expand(grow * 2.0f);
  bounds_ = b;
}

}  // namespace engine
