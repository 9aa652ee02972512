/*
 * Keeps lists of handles to the components that want drawing or per-frame work, and runs that work
 * for them. Components enter through Add and leave through Remove; readers get plain pointers from
 * Live, which filters a list at the moment of the call. Component code may destroy objects while
 * it runs, so the loops that can trigger it walk a separate vector of handles and look each one up
 * again just before use.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SafeCall.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"

namespace engine {

RenderWorld* RenderWorld::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetOrAddSubsystem<RenderWorld>() : nullptr;
}

// Creates nothing, so a component being disabled can take itself out of the world without bringing
// a new one into being; Current is for registering.
RenderWorld* RenderWorld::Existing() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSubsystem<RenderWorld>() : nullptr;
}

template <class T>
void RenderWorld::AddTo(std::vector<Handle<T>>& list, T* item) {
  // Dead entries are dropped here, so the list never grows past the live count by much.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return h.Get() == nullptr; }),
             list.end());
  // Adding an item twice leaves it at its first position, so it is not drawn or advanced twice in
  // a frame.
  for (const auto& h : list) {
    if (h.Get() == item) return;
  }
  list.emplace_back(item);
}

// Dead handles go along with the item, and removing an item that is not listed is harmless.
template <class T>
void RenderWorld::RemoveFrom(std::vector<Handle<T>>& list, T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const Handle<T>& h) { return h.Get() == item || h.Get() == nullptr; }),
             list.end());
}

template <class T>
std::vector<T*> RenderWorld::Live(const std::vector<Handle<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const auto& h : list) {
    T* t = h.Get();
    // Being listed is not enough: an item can still have its entry while it is inactive or waiting
    // to be destroyed. The pointers returned are valid only until something destroys their
    // objects, so callers should fetch them afresh rather than store them.
    if (t && t->isActiveAndEnabled() && !t->IsMarkedForDestroy()) out.push_back(t);
  }
  return out;
}

void RenderWorld::Add(Camera* c) { AddTo(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderWorld::Add(Light* l) { AddTo(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderWorld::Add(Renderer* r) { AddTo(renderers_, r); }
void RenderWorld::Remove(Renderer* r) { RemoveFrom(renderers_, r); }
void RenderWorld::Add(ParticleSystem* p) { AddTo(particles_, p); }
void RenderWorld::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
void RenderWorld::AddTrail(TrailRenderer* t) { AddTo(trails_, t); }
void RenderWorld::RemoveTrail(TrailRenderer* t) { RemoveFrom(trails_, t); }

std::vector<Camera*> RenderWorld::cameras() const { return Live(cameras_); }
std::vector<Light*> RenderWorld::lights() const { return Live(lights_); }
std::vector<Renderer*> RenderWorld::renderers() const { return Live(renderers_); }
std::vector<ParticleSystem*> RenderWorld::particleSystems() const { return Live(particles_); }

void RenderWorld::OnLateUpdateDone() {
  // A snapshot of handles: a system's stop action may disable or destroy its object.
  const std::vector<Handle<ParticleSystem>> systems = particles_;
  for (const auto& h : systems) {
    ParticleSystem* ps = h.Get();
    if (!ps || !ps->isActiveAndEnabled()) continue;
    // Unscaled systems go on playing while the game is paused with a time scale of 0.
    ps->Advance(ps->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  // Live is called after the particle loop, so a trail that a stop action has disabled is already
  // left out.
  const float now = Time::time();
  for (TrailRenderer* trail : Live(trails_)) trail->Record(now);
}

void RenderWorld::OnSceneUnloading(Scene& /*scene*/) { RenderSettings::ResetToDefaults(); }

void RenderWorld::RunRenderObjects() {
  GL::Clear();
  Engine& e = Engine::Current();
  // Handles, not pointers: a callback may destroy other behaviours at once.
  std::vector<Handle<MonoBehaviour>> targets;
  for (Behaviour* b : e.behaviours()) {
    if (!b || !b->isActiveAndEnabled() || b->IsMarkedForDestroy()) continue;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(b)) targets.emplace_back(mb);
  }
  for (const auto& h : targets) {
    MonoBehaviour* mb = h.Get();
    // Checked again because an earlier callback may have changed things: if A and B were both
    // collected and A disables B, B is skipped. A behaviour that a callback enables waits for the
    // next run.
    if (!mb || !mb->isActiveAndEnabled()) continue;
    SafeCall("OnRenderObject", [mb] { mb->OnRenderObject(); });
  }
}

}  // namespace engine
