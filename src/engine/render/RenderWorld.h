#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class TrailRenderer;
class Scene;

// The per-engine list of what can be drawn (enabled cameras, lights, renderers, particle
// systems), kept by the components themselves as they are enabled and disabled, and the
// per-frame work that belongs to rendering but not to a backend: particle simulation and trail
// recording after LateUpdate, OnRenderObject calls, and the reset of the scene's render
// settings when the active scene is replaced. Every backend (or none) sees the same state.
class RenderWorld final : public Subsystem {
 public:
  // The current engine's world (added on first use), or null without an engine.
  [[nodiscard]] static RenderWorld* Current();
  // The current engine's world if it has one.
  [[nodiscard]] static RenderWorld* Existing();

  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  // Trails also stand among the renderers; their own list spares a type test of every renderer
  // each frame.
  void AddTrail(TrailRenderer* t);
  void RemoveTrail(TrailRenderer* t);

  // Live members in the order they were enabled.
  [[nodiscard]] std::vector<Camera*> cameras() const;
  [[nodiscard]] std::vector<Light*> lights() const;
  [[nodiscard]] std::vector<Renderer*> renderers() const;
  [[nodiscard]] std::vector<ParticleSystem*> particleSystems() const;

  // Advances particles and records trails (scaled game time).
  void OnLateUpdateDone() override;
  void OnSceneUnloading(Scene& scene) override;

  // Calls OnRenderObject on every active and enabled behaviour; the immediate-mode GL
  // recording starts afresh first. A backend calls this once per rendered frame.
  void RunRenderObjects();

 private:
  template <class T>
  static void AddTo(std::vector<Handle<T>>& list, T* item);
  template <class T>
  static void RemoveFrom(std::vector<Handle<T>>& list, T* item);
  template <class T>
  static std::vector<T*> Live(const std::vector<Handle<T>>& list);

  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<Light>> lights_;
  std::vector<Handle<Renderer>> renderers_;
  std::vector<Handle<ParticleSystem>> particles_;
  std::vector<Handle<TrailRenderer>> trails_;
};

}  // namespace engine
