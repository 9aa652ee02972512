/*
 * Registers four prefabs by path: a crate under a parachute, a target board, and the burst of
 * pieces that belongs to each. RegisterProps hands over builder functions; the prop builders add a
 * visual, colliders and a prop component, and load their burst by its path. The shapes are
 * assembled in code from simple parts. SharedMesh and LitMaterial keep one copy of each mesh and
 * one material, which all props and bursts draw on.
 */
#include "content/props/Props.h"

#include <cmath>
#include <memory>
#include <string>

#include "battle/PropBulletBox.h"
#include "battle/PropTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Matrix4x4;
using engine::MeshData;
using engine::MeshKit;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kTagProp = "Prop";
// Each burst path is used twice, once to register the prefab and once to load it into a prop's
// Particle field, so the constant keeps the two in step.
constexpr const char* kBulletBoxHit = "Prefabs/Prop/BulletBoxHit";
constexpr const char* kTargetHit = "Prefabs/Prop/targetHit";

Matrix4x4 At(const Vector3& p, const Vector3& euler = Vector3::zero(), const Vector3& s = Vector3::one()) {
  return Matrix4x4::TRS(p, Quaternion::Euler(euler), s);
}

// A wooden ammunition crate with metal bands and a yellow stripe, hanging from a red and white
// parachute. The crate's centre is the object's origin.
MeshData CrateUnderParachute() {
  const Color wood{0.5f, 0.56f, 0.3f, 1.0f};
  const Color band{0.3f, 0.31f, 0.3f, 1.0f};
  const Color stripe{0.95f, 0.78f, 0.12f, 1.0f};
  const Color red{0.86f, 0.2f, 0.14f, 1.0f};
  const Color white{0.95f, 0.94f, 0.9f, 1.0f};
  const Color cord{0.85f, 0.85f, 0.8f, 1.0f};
  MeshData m;
  m.Append(MeshKit::Box({3.0f, 1.8f, 1.8f}, wood));
  // Each layer is slightly larger than the one below it, so no two faces lie in the same plane and
  // flicker: in depth the crate is 1.8, the stripe 1.84 and the bands 1.86.
  m.Append(MeshKit::Box({3.04f, 0.4f, 1.84f}, stripe), At({0.0f, 0.25f, 0.0f}));
  for (float x : {-1.2f, 1.2f}) m.Append(MeshKit::Box({0.18f, 1.86f, 1.86f}, band), At({x, 0.0f, 0.0f}));
  m.Append(MeshKit::Box({3.1f, 0.2f, 1.9f}, band), At({0.0f, 0.95f, 0.0f}));
  // Canopy: eight alternating panels of a shallow dome.
  const int panels = 8;
  const float r = 4.2f, top = 7.6f, rim = 5.6f;
  for (int i = 0; i < panels; ++i) {
    // 6.2832 is a full turn in radians, so each of the eight panels covers 45 degrees; panel 2
    // runs from 90 to 135.
    const float a0 = 6.2832f * static_cast<float>(i) / panels, a1 = 6.2832f * static_cast<float>(i + 1) / panels;
    const Vector3 p0(std::cos(a0) * r, rim, std::sin(a0) * r), p1(std::cos(a1) * r, rim, std::sin(a1) * r);
    // The inner ring lies at 55 percent of the radius, 2.31, and at height 7.1. A panel is thus a
    // four-sided piece from rim to ring, made of two triangles, with a third triangle up to the
    // apex at 7.6.
    const Vector3 q0(std::cos(a0) * r * 0.55f, top - 0.5f, std::sin(a0) * r * 0.55f);
    const Vector3 q1(std::cos(a1) * r * 0.55f, top - 0.5f, std::sin(a1) * r * 0.55f);
    const Vector3 apex(0.0f, top, 0.0f);
    const Color c = i % 2 == 0 ? red : white;
    // Points from the axis through the middle of the rim edge. Taking 4.6 off the height of 5.6
    // leaves only 1.0 upward, so the vector is mostly sideways, as suits the steep outer part of
    // the canopy.
    const Vector3 out = (p0 + p1) * 0.5f - Vector3(0.0f, rim - 1.0f, 0.0f);
    m.AddTriangleFacing(p0, p1, q1, c, out);
    m.AddTriangleFacing(p0, q1, q0, c, out);
    m.AddTriangleFacing(q0, q1, apex, c, Vector3::up());
    // Seen from below too.
    m.AddTriangleFacing(p0, p1, q1, engine::Color(c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1.0f), -out);
    m.AddTriangleFacing(p0, q1, q0, engine::Color(c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1.0f), -out);
    // Cords from the rim to the crate's top corners.
    if (i % 2 == 0) {
      const Vector3 corner(p0.x > 0 ? 1.4f : -1.4f, 0.9f, p0.z > 0 ? 0.8f : -0.8f);
      const Vector3 mid = (p0 + corner) * 0.5f;
      // A cord is a thin box as long as the gap, centred halfway and turned from upright to the
      // direction of d. The division by len is sound because the rim is 4.7 above the corner, so
      // len is never zero.
      const Vector3 d = p0 - corner;
      const float len = d.magnitude();
      m.Append(MeshKit::Box({0.05f, len, 0.05f}, cord),
               Matrix4x4::TRS(mid, Quaternion::FromToRotation(Vector3::up(), d / len), Vector3::one()));
    }
  }
  m.Flatten();
  return m;
}

// A round board of red and white rings around a yellow centre, facing -x (toward the path),
// on a short post under a balloon.
MeshData TargetBoard() {
  const Color red{0.88f, 0.14f, 0.12f, 1.0f};
  const Color white{0.97f, 0.96f, 0.93f, 1.0f};
  const Color gold{0.98f, 0.8f, 0.1f, 1.0f};
  const Color wood{0.5f, 0.34f, 0.2f, 1.0f};
  MeshData m;
  const Vector3 face(0.0f, 0.0f, -90.0f);  // cylinders stand on y; turn the axis to x
  m.Append(MeshKit::Cylinder(2.3f, 2.3f, 0.35f, 16, wood), At({0.18f, 0.0f, 0.0f}, face));
  // The two arrays are read with the same index and the loop runs to a fixed 5, so a ring added or
  // removed changes all three.
  const float radii[] = {2.1f, 1.65f, 1.2f, 0.75f, 0.35f};
  const Color colours[] = {red, white, red, white, gold};
  for (int i = 0; i < 5; ++i) {
    // Each smaller ring lies 0.03 further toward -x, from -0.20 to -0.32, so it shows in front of
    // the larger one instead of being buried in it.
    m.Append(MeshKit::Cylinder(radii[i], radii[i], 0.06f, 16, colours[i]),
             At({-0.2f - 0.03f * static_cast<float>(i), 0.0f, 0.0f}, face));
  }
  // The post spans heights 2.2 to 3.8, which tucks it into the board's top edge at 2.3 and the
  // balloon's underside at 3.3.
  m.Append(MeshKit::Box({0.12f, 1.6f, 0.12f}, wood), At({0.3f, 3.0f, 0.0f}));
  m.Append(MeshKit::Icosphere(1.0f, 1, {0.25f, 0.6f, 0.95f, 1.0f}), At({0.3f, 4.6f, 0.0f}, {}, {1.1f, 1.3f, 1.1f}));
  m.Flatten();
  return m;
}

std::shared_ptr<engine::Material> LitMaterial() {
  static std::shared_ptr<engine::Material> mat = [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Prop");
    return m;
  }();
  return mat;
}

// The first call builds both meshes, whichever is asked for. 0 gives the crate and any other
// number the board.
std::shared_ptr<engine::Mesh> SharedMesh(int which) {
  static std::shared_ptr<engine::Mesh> crate = CrateUnderParachute().ToMesh("BulletBox");
  static std::shared_ptr<engine::Mesh> board = TargetBoard().ToMesh("TargetBoard");
  return which == 0 ? crate : board;
}

// A burst of flying pieces and a flash: what is left of a prop when it is shot.
std::unique_ptr<GameObject> HitBurst(const std::string& name, const Color& pieces, const Color& flash) {
  auto root = GameObject::CreateTemplate(name);
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  // With no looping and a rate of zero, the single burst of 40 pieces at time zero is all that is
  // emitted.
  ps->loop = false;
  // Shorter than the lives of the pieces, 0.8 to 1.6 seconds, so they are still flying after
  // emission ends. Removing the object at 0.5 seconds would cut them off.
  ps->duration = 0.5f;
  ps->rateOverTime = 0.0f;
  ps->AddBurst({0.0f, 40, 1, 0.01f});
  ps->shapeType = engine::ParticleSystemShapeType::Sphere;
  ps->shapeRadius = 1.2f;
  ps->startSpeed = engine::MinMaxCurve(6.0f, 14.0f);
  ps->startLifetime = engine::MinMaxCurve(0.8f, 1.6f);
  ps->startSize = engine::MinMaxCurve(0.25f, 0.6f);
  ps->startRotation = engine::MinMaxCurve(0.0f, 360.0f);
  ps->rotationOverLifetime = engine::MinMaxCurve(-360.0f, 360.0f);
  ps->gravityModifier = 1.5f;
  ps->startColor = engine::MinMaxGradient(pieces, flash);
  ps->colorOverLifetimeEnabled = true;
  ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->renderMode = engine::ParticleSystemRenderMode::Mesh;
  // Made without a colour of its own, since the tint comes from startColor; that lets both kinds
  // of burst share this one mesh.
  static std::shared_ptr<engine::Mesh> chip = MeshKit::Box({1.0f, 0.3f, 0.6f}).ToMesh("Chip");
  ps->SetMesh(chip);
  ps->SetMaterial(LitMaterial());
  return root;
}

void Visual(GameObject* root, int mesh) {
  root->AddComponent<engine::MeshFilter>()->SetSharedMesh(SharedMesh(mesh));
  root->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(LitMaterial());
}

}  // namespace

// The builders of the props load the bursts by path, so the bursts are registered ahead of them.
void RegisterProps() {
  engine::Resources::RegisterPrefab(kBulletBoxHit, [] {
    return HitBurst("BulletBoxHit", {0.36f, 0.42f, 0.2f, 1.0f}, {0.98f, 0.85f, 0.3f, 1.0f});
  });
  engine::Resources::RegisterPrefab(kTargetHit, [] {
    return HitBurst("targetHit", {0.88f, 0.14f, 0.12f, 1.0f}, {0.97f, 0.96f, 0.93f, 1.0f});
  });

  engine::Resources::RegisterPrefab("Prefabs/Prop/BulletBox", [] {
    auto root = GameObject::CreateTemplate("BulletBox");
    root->SetTag(kTagProp);
    Visual(root.get(), 0);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->size = {3.0f, 1.8f, 1.8f};
    // The canopy is part of the target too: a shot through it takes the crate.
    GameObject* canopy = GameObject::Create("Parachute", root->transform());
    // The canopy has its own collider and so needs the tag as well. PropBulletBox sits on the root
    // only, so a hit here has to be followed up to the parent to reach it.
    canopy->SetTag(kTagProp);
    auto* dome = canopy->AddComponent<engine::SphereCollider>();
    // A rough fit to the dome: the sphere spans heights 3.2 to 10.0 and reaches 3.4 sideways,
    // while the cloth spans 5.6 to 7.6 and reaches 4.2.
    dome->center = {0.0f, 6.6f, 0.0f};
    dome->radius = 3.4f;
    auto* prop = root->AddComponent<PropBulletBox>();
    prop->type = PropType::BulletBox;
    prop->Particle = engine::Resources::LoadPrefab(kBulletBoxHit);
    // A slow sway of two units up and down over the curve's one-unit loop.
    prop->Curve = {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}};
    return root;
  });

  engine::Resources::RegisterPrefab("Prefabs/Prop/target", [] {
    auto root = GameObject::CreateTemplate("target");
    root->SetTag(kTagProp);
    Visual(root.get(), 1);
    auto* board = root->AddComponent<engine::BoxCollider>();
    // Thin along x, the way the board faces, and 4.6 across, twice its radius of 2.3. The post and
    // balloon get no collider here.
    board->size = {0.6f, 4.6f, 4.6f};
    auto* prop = root->AddComponent<PropTarget>();
    prop->type = PropType::target;
    prop->Particle = engine::Resources::LoadPrefab(kTargetHit);
    // Rises and sinks by up to ten units (the curve is scaled by 10).
    prop->Curve = {{0.0f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.0f}, {0.75f, -0.6f}, {1.0f, 0.0f}};
    return root;
  });
}

}  // namespace content
