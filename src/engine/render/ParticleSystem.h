#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A value drawn per particle: constant when min == max, else uniform between them.
struct MinMaxCurve final {
  float min = 0.0f;
  float max = 0.0f;
  constexpr MinMaxCurve() = default;
  constexpr MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: as the engine converts
  constexpr MinMaxCurve(float a, float b) : min(a), max(b) {}
  [[nodiscard]] float Evaluate(float t) const { return min + (max - min) * t; }
  [[nodiscard]] float constant() const { return max; }
};

// A colour drawn per particle: between two colours (equal for a constant one).
struct MinMaxGradient final {
  Color min = Color::white();
  Color max = Color::white();
  constexpr MinMaxGradient() = default;
  constexpr MinMaxGradient(const Color& c) : min(c), max(c) {}  // NOLINT: as the engine converts
  constexpr MinMaxGradient(const Color& a, const Color& b) : min(a), max(b) {}
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemRenderMode {
  Billboard = 0,
  Stretch = 1,
  HorizontalBillboard = 2,
  VerticalBillboard = 3,
  Mesh = 4
};
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };

struct ParticleBurst final {
  float time = 0.0f;
  int count = 10;
  int cycleCount = 1;
  float repeatInterval = 0.01f;
};

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle final {
  Vector3 position;
  Vector3 velocity;
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
  float startSize = 1.0f;
  float rotation = 0.0f;  // degrees about the view axis
  float angularVelocity = 0.0f;
  Color startColor = Color::white();
  uint32_t randomSeed = 0;
  // 0 at birth, 1 at death.
  [[nodiscard]] float age01() const {
    return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
  }
};

// Particles simulated on the CPU: emitted over time and in bursts from a shape, moved by their
// speed and gravity, coloured and sized over their lifetime, drawn as camera-facing billboards
// (or stretched along their velocity, or as small meshes). The engine advances every playing
// system once per frame with scaled time (unscaled when useUnscaledTime is set).
//
// A system that is not looping stops emitting after `duration` and stops by itself once its last
// particle has died (isStopped, and then its stopAction).
class ParticleSystem final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // ---- main ----
  float duration = 5.0f;
  bool loop = true;
  // A looping system starts as if it had already run one whole cycle (weather that is
  // already falling when the scene opens).
  bool prewarm = false;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  MinMaxCurve startLifetime{5.0f};
  MinMaxCurve startSpeed{5.0f};
  MinMaxCurve startSize{1.0f};
  MinMaxCurve startRotation{0.0f};  // degrees
  MinMaxGradient startColor;
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  // ---- emission ----
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;
  void SetBursts(const std::vector<ParticleBurst>& bursts);
  void AddBurst(const ParticleBurst& burst);
  [[nodiscard]] std::vector<ParticleBurst> GetBursts() const;

  // ---- shape (in the object's space; cones and boxes emit along +z) ----
  bool shapeEnabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;      // cone half-angle, degrees
  float radiusThickness = 1.0f;  // 1 emits from the whole volume, 0 from the surface
  Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};
  Vector3 shapePosition;

  // ---- over lifetime ----
  Vector3 velocityOverLifetime;  // added to every particle's velocity, units per second
  bool colorOverLifetimeEnabled = false;
  Color colorOverLifetimeStart = Color::white();
  Color colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
  bool sizeOverLifetimeEnabled = false;
  float sizeOverLifetimeStart = 1.0f;
  float sizeOverLifetimeEnd = 1.0f;
  MinMaxCurve rotationOverLifetime{0.0f};  // degrees per second

  // ---- drawing ----
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  float lengthScale = 2.0f;    // stretched: length in sizes
  float velocityScale = 0.0f;  // stretched: extra length per unit of speed
  [[nodiscard]] Material* material() const { return materialOwner_.Sync(material_); }
  void SetMaterial(Material* material);
  void SetMaterial(const std::shared_ptr<Material>& material) { SetMaterial(material.get()); }
  [[nodiscard]] Mesh* mesh() const { return meshOwner_.Sync(mesh_); }
  void SetMesh(Mesh* mesh);
  void SetMesh(const std::shared_ptr<Mesh>& mesh) { SetMesh(mesh.get()); }

  // ---- control ----
  // Starts (or resumes) emitting; a system that is already playing goes on.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes every particle.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances by `t` seconds (from the start when restart), then pauses, as the engine does.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  [[nodiscard]] bool IsAlive(bool withChildren = true) const;

  [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }
  [[nodiscard]] bool isStopped() const { return state_ == State::Stopped; }
  [[nodiscard]] bool isPaused() const { return state_ == State::Paused; }
  [[nodiscard]] bool isEmitting() const;
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  [[nodiscard]] float time() const { return time_; }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  // Colour and size of a particle now, with the over-lifetime modules applied.
  [[nodiscard]] Color ParticleColor(const Particle& p) const;
  [[nodiscard]] float ParticleSize(const Particle& p) const;
  // World-space box around the live particles (grown by their size).
  [[nodiscard]] Bounds bounds() const { return bounds_; }

  // Engine side: one frame of simulation.
  void Advance(float dt);

 private:
  enum class State { Stopped, Playing, Paused };

  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Restart();
  void EmitOne();
  void EmitMany(int count);
  void StepEmission(float dt);
  void FinishIfDone();
  void UpdateBounds();
  float Random01();

  State state_ = State::Stopped;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  double emitAccumulator_ = 0.0;
  std::vector<int> burstCyclesDone_;
  std::vector<Particle> particles_;
  Bounds bounds_;
  std::mt19937 rng_;
  bool seeded_ = false;

  // Bursts as parallel lists, so they reflect and clone.
  std::vector<float> burstTime_;
  std::vector<int> burstCount_;
  std::vector<int> burstCycles_;
  std::vector<float> burstInterval_;

  Handle<Material> material_;
  AssetOwner<Material> materialOwner_;
  Handle<Mesh> mesh_;
  AssetOwner<Mesh> meshOwner_;
};

}  // namespace engine
