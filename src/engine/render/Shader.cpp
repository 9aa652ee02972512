/*
 * Keeps the process-wide table of shaders by name and the set of enabled keywords. The static
 * methods all go through one Registry, filled with the built-in names before its first use. Shader
 * objects are owned by the table and nothing here removes them, so a pointer from Find or Define
 * can be kept.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <set>

namespace engine {
namespace {

// The std::less<> comparators let both containers be searched with a string_view, without building
// a std::string for each lookup.
struct Registry {
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
  std::set<std::string, std::less<>> keywords;
  Registry() {
    using M = ShaderModel;
    using B = ShaderBlend;
    // Names with equal settings, such as "Standard" and "Mobile/Diffuse", still get separate
    // Shader objects, so redefining one leaves the other as it was.
    const struct {
      const char* name;
      M model;
      B blend;
      int queue;
    } builtins[] = {
        {"Standard", M::Lit, B::Opaque, RenderQueue::Geometry},
        {"Diffuse", M::Lit, B::Opaque, RenderQueue::Geometry},
        {"Legacy Shaders/Diffuse", M::Lit, B::Opaque, RenderQueue::Geometry},
        {"Mobile/Diffuse", M::Lit, B::Opaque, RenderQueue::Geometry},
        {"Legacy Shaders/Transparent/Diffuse", M::Lit, B::AlphaBlend, RenderQueue::Transparent},
        {"Unlit/Color", M::Unlit, B::Opaque, RenderQueue::Geometry},
        {"Unlit/Texture", M::Unlit, B::Opaque, RenderQueue::Geometry},
        {"Unlit/Transparent", M::Unlit, B::AlphaBlend, RenderQueue::Transparent},
        {"Sprites/Default", M::Unlit, B::AlphaBlend, RenderQueue::Transparent},
        {"UI/Default", M::Unlit, B::AlphaBlend, RenderQueue::Transparent},
        {"Particles/Standard Unlit", M::Particle, B::AlphaBlend, RenderQueue::Transparent},
        {"Particles/Alpha Blended", M::Particle, B::AlphaBlend, RenderQueue::Transparent},
        {"Particles/Additive", M::Particle, B::Additive, RenderQueue::Transparent},
        {"Mobile/Particles/Alpha Blended", M::Particle, B::AlphaBlend, RenderQueue::Transparent},
        {"Mobile/Particles/Additive", M::Particle, B::Additive, RenderQueue::Transparent},
        {"Legacy Shaders/Particles/Alpha Blended", M::Particle, B::AlphaBlend, RenderQueue::Transparent},
        {"Legacy Shaders/Particles/Additive", M::Particle, B::Additive, RenderQueue::Transparent},
        {"Hidden/Internal-Colored", M::Line, B::Opaque, RenderQueue::Geometry},
    };
    for (const auto& b : builtins) {
      shaders[b.name] = std::make_unique<Shader>(b.name, b.model, b.blend, b.queue);
    }
  }
};

// A function-local static is built on the first call, so shaders can be looked up even while other
// files' globals are being initialised.
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

Shader::Shader(std::string name, ShaderModel model, ShaderBlend blend, int renderQueue)
    : name_(std::move(name)), model_(model), blend_(blend), renderQueue_(renderQueue) {}

// The match is exact and case-sensitive: "standard" does not find "Standard".
Shader* Shader::Find(std::string_view name) {
  auto& r = Reg();
  auto it = r.shaders.find(name);
  return it == r.shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Define(std::string_view name, ShaderModel model, ShaderBlend blend, int renderQueue) {
  auto& r = Reg();
  auto it = r.shaders.find(name);
  // Built-in names can be redefined too: defining "Diffuse" as Unlit changes it for everyone who
  // already holds its pointer.
  if (it != r.shaders.end()) {
    // Redefinition keeps the object, so materials that point at it see the change.
    *it->second = Shader(std::string(name), model, blend, renderQueue);
    return it->second.get();
  }
  auto s = std::make_unique<Shader>(std::string(name), model, blend, renderQueue);
  // Taken before the move, which leaves s empty. The map holds a unique_ptr, so the shader's
  // address stays the same as more are added.
  Shader* raw = s.get();
  r.shaders.emplace(std::string(name), std::move(s));
  return raw;
}

// Keywords are a set, not a count: after enabling one twice, a single DisableKeyword turns it off.
void Shader::EnableKeyword(std::string_view keyword) { Reg().keywords.insert(std::string(keyword)); }

void Shader::DisableKeyword(std::string_view keyword) {
  auto& k = Reg().keywords;
  if (auto it = k.find(keyword); it != k.end()) k.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) { return Reg().keywords.count(keyword) != 0; }

}  // namespace engine
