#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

namespace content::weapons {

enum class GunKind { Pistol = 0, Rifle = 1, Pump = 2, Smg = 3, Launcher = 4 };

// What sets one weapon model apart from the others of its kind.
struct GunStyle {
  GunKind kind = GunKind::Rifle;
  // Grows with the weapon's rank in its kind: longer, heavier, more parts.
  int grade = 1;
  engine::Color metal{0.16f, 0.17f, 0.18f, 1.0f};
  engine::Color furniture{0.45f, 0.27f, 0.14f, 1.0f};
  engine::Color accent{0.55f, 0.56f, 0.55f, 1.0f};
};

// A weapon model in its own space: +z out of the muzzle, the sight line along the z axis at
// y = 0 (so a rig that puts the origin on the view axis looks down the sight), metres.
struct GunModel {
  engine::MeshData body;
  // Moving parts, each about its own pivot: bolt, slide or pump; the magazine or the rocket.
  engine::MeshData mover;
  engine::Vector3 moverAt;
  engine::MeshData magazine;
  engine::Vector3 magazineAt;
  // Where things attach.
  engine::Vector3 muzzle;
  engine::Vector3 sight;  // the red dot, the bead, or the scope's front lens
  engine::Vector3 grip;   // the right hand
  engine::Vector3 support;  // the left hand
  float length = 1.0f;
};

[[nodiscard]] GunModel BuildGun(const GunStyle& style);
// A gloved hand and sleeved forearm, the hand at the origin, the elbow at `elbow`.
[[nodiscard]] engine::MeshData Arm(const engine::Vector3& elbow, bool right);
// The bullet seen in the slow camera: a brass case with a copper point along +z.
[[nodiscard]] engine::MeshData BulletMesh();
// The rocket: a green body, a darker warhead and four fins along +z.
[[nodiscard]] engine::MeshData RocketMesh();

}  // namespace content::weapons
