#include "content/scenes/Weather.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKit.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MinMaxCurve;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> ParticleMaterial(const std::string& name, const Color& color) {
  auto m = engine::Material::Create("Particles/Alpha Blended");
  m->SetName(name);
  m->SetColor(color);
  return m;
}

// Materials of the weather are the same in every scene.
struct WeatherMaterials {
  std::shared_ptr<engine::Material> rain = ParticleMaterial("Rain", {0.78f, 0.84f, 0.95f, 0.5f});
  std::shared_ptr<engine::Material> snow = ParticleMaterial("Snow", {1.0f, 1.0f, 1.0f, 0.9f});
  std::shared_ptr<engine::Material> sand = ParticleMaterial("Sand", {0.68f, 0.55f, 0.42f, 0.34f});
  std::shared_ptr<engine::Material> cloud = [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Cloud");
    return m;
  }();
};
const WeatherMaterials& Materials() {
  static WeatherMaterials m;
  return m;
}

// An emitter box in front of the view: the box's x and y span the ground, it emits along +z,
// which the rotation turns downwards.
ParticleSystem* Emitter(GameObject* go, const Vector3& localPos, const Vector3& box) {
  go->SetLayer(kLayerWeather);
  go->transform()->SetLocalPosition(localPos);
  go->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->shapeType = engine::ParticleSystemShapeType::Box;
  ps->shapeBoxSize = box;
  ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->loop = true;
  ps->duration = 1.0f;
  ps->prewarm = true;
  return ps;
}

}  // namespace

void FollowView::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) return;
  const bool jumped = Vector3::Distance(transform()->position(), t->position()) > jumpDistance;
  transform()->SetPosition(t->position());
  transform()->SetRotation(Quaternion::Euler(0.0f, t->eulerAngles().y, 0.0f));
  if (!jumped) return;
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) {
    // Already falling at the new place, as when the scene opened.
    ps->Simulate(ps->startLifetime.max, false, true);
    ps->Play(false);
  }
}

void FollowView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("target", target);
  r.Field("jumpDistance", jumpDistance);
}

WeatherObjects BuildWeather(engine::Transform* viewRig, const Biome& biome) {
  WeatherObjects w;
  (void)biome;
  w.anchor = GameObject::Create("Weather");
  w.anchor->transform()->SetPosition(viewRig->position());
  w.anchor->transform()->SetRotation(Quaternion::Euler(0.0f, viewRig->eulerAngles().y, 0.0f));
  w.anchor->AddComponent<FollowView>()->target = viewRig;
  engine::Transform* parent = w.anchor->transform();
  // Rain: thin fast streaks from 16 above, starting 4 units ahead so none fills the lens.
  w.rain = GameObject::Create("rain", parent);
  {
    ParticleSystem* ps = Emitter(w.rain, {0.0f, 16.0f, 22.0f}, {44.0f, 36.0f, 1.0f});
    ps->startSpeed = MinMaxCurve(24.0f, 30.0f);
    ps->startLifetime = MinMaxCurve(0.75f, 0.95f);
    ps->startSize = MinMaxCurve(0.05f, 0.07f);
    ps->rateOverTime = 900.0f;
    ps->maxParticles = 1600;
    ps->renderMode = engine::ParticleSystemRenderMode::Stretch;
    ps->lengthScale = 2.0f;
    ps->velocityScale = 0.06f;
    ps->SetMaterial(Materials().rain);
  }
  // The flash of a lightning strike: a cold light from above, off between strikes.
  w.rainLight = GameObject::Create("RainLight", w.rain->transform());
  w.rainLight->transform()->SetRotation(Quaternion::Euler(70.0f, 20.0f, 0.0f));
  {
    auto* flash = w.rainLight->AddComponent<engine::Light>();
    flash->type = engine::LightType::Directional;
    flash->color = {0.82f, 0.88f, 1.0f, 1.0f};
    flash->intensity = 1.8f;
  }
  w.rainLight->SetActive(false);

  // Snow: slow flakes drifting with the wind over a wide box.
  w.snow = GameObject::Create("snow", parent);
  {
    ParticleSystem* ps = Emitter(w.snow, {0.0f, 14.0f, 26.0f}, {70.0f, 60.0f, 1.0f});
    ps->startSpeed = MinMaxCurve(2.0f, 3.2f);
    ps->startLifetime = MinMaxCurve(6.0f, 8.0f);
    ps->startSize = MinMaxCurve(0.16f, 0.3f);
    ps->startRotation = MinMaxCurve(0.0f, 360.0f);
    ps->rateOverTime = 600.0f;
    ps->maxParticles = 5000;
    ps->duration = 8.0f;
    ps->velocityOverLifetime = {1.4f, 0.0f, 0.6f};
    ps->SetMaterial(Materials().snow);
  }

  // Blowing sand: wide, faint dust clouds streaming across the view, in the colour of the sand
  // level's fog so that they thicken it rather than stand out.
  w.sand = GameObject::Create("sand", parent);
  {
    // From 20 units out: a dust puff right at the lens would cover the whole screen.
    ParticleSystem* ps = Emitter(w.sand, {0.0f, -2.0f, 42.0f}, {90.0f, 44.0f, 1.0f});
    ps->startSpeed = MinMaxCurve(0.5f, 2.0f);
    ps->startLifetime = MinMaxCurve(4.0f, 6.0f);
    ps->startSize = MinMaxCurve(4.0f, 8.0f);
    ps->startRotation = MinMaxCurve(0.0f, 360.0f);
    ps->rateOverTime = 70.0f;
    ps->maxParticles = 360;
    ps->duration = 6.0f;
    ps->velocityOverLifetime = {7.0f, 0.5f, 2.0f};
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetimeStart = {1.0f, 1.0f, 1.0f, 0.0f};
    ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 1.0f};
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetimeEnd = 1.5f;
    ps->SetMaterial(Materials().sand);
  }
  w.rain->SetActive(false);
  w.snow->SetActive(false);
  w.sand->SetActive(false);
  return w;
}

CloudObjects BuildCloudField(const Biome& biome, SceneBuild& build) {
  CloudObjects c;
  const BattleLayout& l = biome.layout;
  // The field spans the map at cloud height; clouds get local positions inside its box.
  c.field = GameObject::Create("Clouds");
  c.field->SetLayer(kLayerWeather);
  c.field->transform()->SetPosition({l.terrainMin.x, l.ground ? 105.0f : 160.0f, l.terrainMin.y});
  c.box = {l.terrainMax.x - l.terrainMin.x, 60.0f, l.terrainMax.y - l.terrainMin.y};
  // As many clouds in view over the long flight maps as over the small ground ones.
  c.count = c.box.z > 1000.0f ? 18 : 10;

  // Templates, kept inactive; each copy is a few lit puffs. The template scale turns the
  // particle sizes (hundreds to thousands) into clouds tens of units across.
  GameObject* holder = GameObject::Create("CloudTemplates");
  for (int i = 0; i < 3; ++i) {
    GameObject* t = GameObject::Create("cloud_" + std::to_string(i + 1), holder->transform());
    t->SetLayer(kLayerWeather);
    t->transform()->SetLocalScale({0.02f, 0.02f, 0.02f});
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->renderMode = engine::ParticleSystemRenderMode::Mesh;
    ps->SetMesh(build.Mesh("CloudPuff" + std::to_string(i), [&] {
      return engine::MeshKit::CloudPuff(1.0f, biome.seed * 3u + static_cast<uint32_t>(i), biome.cloudColor);
    }));
    ps->SetMaterial(Materials().cloud);
    ps->simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    ps->shapeType = engine::ParticleSystemShapeType::Box;
    ps->shapeBoxSize = {2400.0f + 600.0f * static_cast<float>(i), 300.0f, 900.0f};
    ps->startSpeed = MinMaxCurve(0.0f);
    ps->startLifetime = MinMaxCurve(1.0e6f);
    ps->startSize = MinMaxCurve(1200.0f);
    ps->startDelay = 0.05f;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    ps->maxParticles = 8;
    ps->AddBurst({0.0f, 3 + i, 1, 0.01f});
    c.templates[static_cast<size_t>(i)] = t;
  }
  holder->SetActive(false);
  return c;
}

}  // namespace content
