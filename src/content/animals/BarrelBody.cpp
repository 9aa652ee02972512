// Barrel-bodied plan: a heavy trunk on short legs and a big low head. Boar (bristly dark coat,
// a crest of bristles, snout disc, upturned tusks) and rhino (grey armour folds, two nose horns,
// tubular ears).
#include <cmath>

#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

Quadruped Boar() {
  const Color coat = Rgb(76, 62, 52), bristle = Rgb(44, 36, 30), snout = Rgb(150, 112, 100), ivory = Rgb(240, 232, 210);
  Quadruped q;
  q.name = "Boar";
  q.hip = 0.5f;
  TorsoShape t;
  t.length = 1.25f, t.rx = 0.22f, t.ry = 0.28f, t.chest = 1.2f, t.rump = 0.85f, t.hump = 0.35f;
  q.body = Torso(t, [&](const Vector3& p, const Vector3& n) {
    return Hash(std::floor(p.x * 16), std::floor(p.y * 16), std::floor(p.z * 16)) > 0.55f || n.y > 0.8f ? bristle : coat;
  }, 12, 10);
  // The crest of bristles along the spine.
  for (int i = 0; i < 7; ++i) {
    const float z = -0.2f + 0.1f * static_cast<float>(i);
    const float h = 0.26f + 0.05f * std::sin(static_cast<float>(i) * 0.6f) + (z > 0.1f ? 0.05f : 0.0f);
    Add(q.body, Tube({{Vector3(0, h, z), 0.035f, 0.03f}, {Vector3(0, h + 0.1f, z - 0.03f), 0.0f, 0.0f}}, 4, bristle));
  }
  q.shoulder = {0.12f, -0.14f, 0.4f};
  q.haunch = {0.12f, -0.12f, -0.42f};
  q.front.upper = 0.17f, q.front.thigh = 0.08f, q.front.shin = 0.035f, q.front.foot = 0.04f;
  q.front.coat = coat, q.front.lowerCoat = bristle, q.front.hoof = Rgb(30, 26, 24);
  q.back = q.front;
  q.neckBase = {0, 0.02f, 0.55f};
  q.headAt = {0, -0.05f, 0.16f};
  q.neck = Curve({{0, 0.0f, -0.06f}, {0, -0.05f, 0.16f}}, 0.22f, 0.17f, coat, 8);
  MeshData head;
  // The wedge-shaped head tapering to the snout disc.
  Add(head, Tube({{Vector3(0, 0.04f, -0.04f), 0.15f, 0.17f}, {Vector3(0, 0.0f, 0.14f), 0.11f, 0.12f},
                  {Vector3(0, -0.06f, 0.34f), 0.06f, 0.06f}},
                 7, coat));
  Add(head, Tube({{Vector3(0, -0.06f, 0.33f), 0.062f, 0.058f}, {Vector3(0, -0.07f, 0.37f), 0.062f, 0.058f}}, 7, snout));
  AddEyes(head, Vector3(0.09f, 0.07f, 0.1f), 0.016f);
  Add(head, Tube({{Vector3(0.08f, 0.14f, -0.02f), 0.035f, 0.02f}, {Vector3(0.13f, 0.26f, -0.05f), 0.0f, 0.0f}}, 4, bristle),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  // The tusks, curving up out of the jaw.
  Add(head, Curve({{0.05f, -0.1f, 0.26f}, {0.09f, -0.07f, 0.3f}, {0.1f, 0.0f, 0.3f}}, 0.018f, 0.006f, ivory, 4),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.12f, -0.04f}, {0, -0.22f, -0.02f}}, 0.015f, 0.01f, bristle, 4);
  q.tailBase = {0, 0.12f, -0.6f};
  q.bodyRadius = 0.27f, q.bodyLength = 1.5f, q.headRadius = 0.15f, q.headCentre = {0, 0, 0.12f};
  q.stride = 24, q.knee = 30, q.heaviness = 0.4f;
  q.barHeight = 1.35f, q.barWidth = 0.9f;
  q.walkCycle = 0.6f, q.runCycle = 0.32f;
  q.wanderSpeed = 2.5f, q.fleeSpeed = 10.0f;
  return q;
}

Quadruped Rhino() {
  const Color skin = Rgb(128, 124, 118), fold = Rgb(100, 96, 92), horn = Rgb(176, 164, 140);
  Quadruped q;
  q.name = "Rhino";
  q.hip = 0.95f;
  TorsoShape t;
  t.length = 2.7f, t.rx = 0.52f, t.ry = 0.55f, t.chest = 1.05f, t.rump = 1.0f, t.hump = 0.2f;
  // Armour-like folds behind the shoulder and in front of the hips.
  q.body = Torso(t, [&](const Vector3& p, const Vector3&) {
    return std::fabs(p.z - 0.55f) < 0.08f || std::fabs(p.z + 0.6f) < 0.08f ? fold : skin;
  }, 16, 11);
  q.shoulder = {0.3f, -0.28f, 0.8f};
  q.haunch = {0.3f, -0.26f, -0.82f};
  q.front.upper = 0.3f, q.front.thigh = 0.19f, q.front.shin = 0.13f, q.front.foot = 0.14f;
  q.front.footLength = 0.04f, q.front.coat = skin, q.front.lowerCoat = skin, q.front.hoof = fold;
  q.back = q.front;
  q.neckBase = {0, 0.0f, 1.25f};
  q.headAt = {0, -0.15f, 0.3f};
  q.neck = Curve({{0, 0.05f, -0.15f}, {0, -0.05f, 0.12f}, {0, -0.15f, 0.3f}}, 0.42f, 0.3f, skin, 9);
  MeshData head;
  // A long head sloping down to the square lips.
  Add(head, Tube({{Vector3(0, 0.1f, -0.08f), 0.24f, 0.26f}, {Vector3(0, 0.0f, 0.3f), 0.2f, 0.2f},
                  {Vector3(0, -0.1f, 0.62f), 0.15f, 0.13f}, {Vector3(0, -0.14f, 0.7f), 0.1f, 0.08f}},
                 8, skin));
  AddEyes(head, Vector3(0.19f, 0.08f, 0.22f), 0.025f, Rgb(30, 28, 26));
  // Two horns: a great one on the nose and a short one behind it.
  Add(head, Curve({{0, 0.06f, 0.56f}, {0, 0.3f, 0.62f}, {0, 0.52f, 0.56f}, {0, 0.62f, 0.48f}}, 0.09f, 0.01f, horn, 6));
  Add(head, Curve({{0, 0.13f, 0.32f}, {0, 0.3f, 0.32f}}, 0.07f, 0.01f, horn, 6));
  // Tubular ears standing up.
  Add(head, Tube({{Vector3(0.16f, 0.3f, -0.08f), 0.05f, 0.04f}, {Vector3(0.22f, 0.44f, -0.1f), 0.06f, 0.04f},
                  {Vector3(0.23f, 0.48f, -0.1f), 0.0f, 0.0f}},
                 5, skin),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.3f, -0.08f}, {0, -0.5f, -0.06f}}, 0.05f, 0.02f, skin, 5);
  q.tailBase = {0, 0.28f, -1.3f};
  q.bodyRadius = 0.55f, q.bodyLength = 2.9f, q.headRadius = 0.3f, q.headCentre = {0, 0, 0.3f};
  q.stride = 18, q.knee = 24, q.heaviness = 0.9f;
  q.barHeight = 2.6f, q.barWidth = 1.5f;
  q.walkCycle = 1.1f, q.runCycle = 0.55f;
  q.wanderSpeed = 2.0f, q.fleeSpeed = 8.0f;
  return q;
}

}  // namespace

Quadruped BarrelBody(const std::string& name) { return name == "Rhino" ? Rhino() : Boar(); }

}  // namespace content::animals
