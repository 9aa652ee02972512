// Elephant: a huge barrel on pillar legs, great flat ears, a trunk in three jointed pieces,
// curved ivory tusks.
#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace content::animals {

Quadruped Elephant() {
  const Color skin = Rgb(132, 128, 124), fold = Rgb(112, 108, 104), dark = Rgb(80, 76, 72), ivory = Rgb(238, 230, 206);
  const Painter wrinkled = [&](const Vector3& p, const Vector3&) {
    return Hash(std::floor(p.x * 9), std::floor(p.y * 9), std::floor(p.z * 9)) > 0.7f ? fold : skin;
  };
  Quadruped q;
  q.name = "Elephant";
  q.hip = 1.75f;
  TorsoShape t;
  t.length = 2.9f, t.rx = 0.68f, t.ry = 0.78f, t.chest = 1.05f, t.rump = 0.95f, t.hump = 0.15f;
  q.body = Torso(t, wrinkled, 14, 12);
  q.shoulder = {0.38f, -0.45f, 0.85f};
  q.haunch = {0.36f, -0.42f, -0.9f};
  q.front.upper = 0.65f, q.front.thigh = 0.25f, q.front.shin = 0.19f, q.front.foot = 0.21f;
  q.front.footLength = 0.05f, q.front.coat = skin, q.front.lowerCoat = skin, q.front.hoof = Rgb(158, 152, 144);
  q.back = q.front;
  q.neckBase = {0, 0.3f, 1.35f};
  q.headAt = {0, 0.2f, 0.3f};
  q.neck = Curve({{0, -0.2f, -0.2f}, {0, 0.05f, 0.1f}, {0, 0.2f, 0.3f}}, 0.6f, 0.5f, wrinkled, 9);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.15f, 0.12f), Vector3(0.46f, 0.56f, 0.48f), skin));
  AddEyes(head, Vector3(0.38f, 0.18f, 0.32f), 0.045f);
  // Ears: broad flapping plates hanging at the sides of the head.
  const std::vector<Vector2> earOutline = {{0.0f, 0.2f},  {0.35f, 0.35f}, {0.75f, 0.25f}, {0.95f, -0.1f},
                                           {0.9f, -0.5f}, {0.6f, -0.75f}, {0.25f, -0.7f}, {0.05f, -0.3f}};
  MeshData ear = Plate(earOutline, 0.06f, fold, skin);
  // The plate lies in xz: stand it up and turn it to face sideways, reaching back from the
  // side of the head and flaring out a little.
  Add(head, ear, Vector3(0.36f, 0.38f, 0.0f), Quaternion::Euler(-90, 45, 0), Vector3::one(), true);
  // Tusks curving forward and up.
  Add(head, Curve({{0.2f, -0.22f, 0.38f}, {0.24f, -0.5f, 0.58f}, {0.22f, -0.6f, 0.85f}, {0.16f, -0.52f, 1.05f}}, 0.07f, 0.02f,
                  ivory, 6),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.trunkAt = {0, -0.1f, 0.52f};
  q.trunkStep = {0, -0.55f, 0.04f};
  q.trunk = {Curve({{0, 0.1f, -0.05f}, {0, -0.3f, 0.05f}, {0, -0.55f, 0.04f}}, 0.22f, 0.16f, wrinkled, 7),
             Curve({{0, 0, 0}, {0, -0.3f, 0.03f}, {0, -0.55f, 0.02f}}, 0.16f, 0.11f, wrinkled, 7),
             Curve({{0, 0, 0}, {0, -0.3f, 0.05f}, {0, -0.45f, 0.12f}}, 0.11f, 0.08f, dark, 6)};
  q.tail = Curve({{0, 0, 0}, {0, -0.4f, -0.12f}, {0, -0.8f, -0.1f}}, 0.07f, 0.03f, skin, 5);
  Add(q.tail, Blob(Vector3(0, -0.85f, -0.1f), Vector3(0.05f, 0.1f, 0.05f), dark, 0));
  q.tailBase = {0, 0.35f, -1.38f};
  q.bodyRadius = 0.75f, q.bodyLength = 3.1f, q.headRadius = 0.5f, q.headCentre = {0, 0.15f, 0.2f};
  q.stride = 16, q.knee = 22, q.heaviness = 1.0f;
  q.barHeight = 4.4f, q.barWidth = 1.8f;
  q.walkCycle = 1.4f, q.runCycle = 0.8f;
  q.wanderSpeed = 2.0f, q.fleeSpeed = 7.0f;
  return q;
}

}  // namespace content::animals
