// Bear: heavy and round with a shoulder hump, a broad head with a paler short muzzle, small
// round ears, thick legs on wide paws, hardly any tail.
#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {

// Lays the animal out along z, with the head towards +z and the tail towards -z; paired parts are
// given on the +x side.
Quadruped Bear() {
  const Color fur = Rgb(104, 68, 40), tip = Rgb(128, 88, 54), muzzle = Rgb(160, 122, 82), dark = Rgb(40, 28, 20);
  // Flooring the position times 14 cuts space into cells about 0.07 wide, and the hash gives each
  // cell one tone: x = 0.10 and x = 0.13 both floor to 1. The colours are captured by reference,
  // so this painter must not be used after the function returns.
  const Painter shaggy = [&](const Vector3& p, const Vector3&) {
    return Hash(std::floor(p.x * 14), std::floor(p.y * 14), std::floor(p.z * 14)) > 0.6f ? tip : fur;
  };
  Quadruped q;
  q.name = "Bear";
  q.hip = 0.78f;
  TorsoShape t;
  t.length = 1.75f, t.rx = 0.36f, t.ry = 0.38f, t.chest = 1.05f, t.rump = 1.0f, t.hump = 0.35f;
  q.body = Torso(t, shaggy, 14, 11);
  q.shoulder = {0.2f, -0.18f, 0.55f};
  q.haunch = {0.2f, -0.16f, -0.56f};
  q.front.upper = 0.3f, q.front.thigh = 0.15f, q.front.shin = 0.1f, q.front.foot = 0.1f;
  q.front.footLength = 0.13f, q.front.paw = true, q.front.coat = fur, q.front.lowerCoat = Rgb(86, 56, 34), q.front.hoof = dark;
  q.back = q.front;
  // The hind legs start as a copy of the front ones, so this override has to come after the copy.
  q.back.thigh = 0.17f;
  q.neckBase = {0, 0.08f, 0.78f};
  q.headAt = {0, 0.02f, 0.3f};
  // The last point repeats headAt, so the neck ends where the head is attached; move both
  // together.
  q.neck = Curve({{0, -0.02f, -0.1f}, {0, 0.02f, 0.12f}, {0, 0.02f, 0.3f}}, 0.3f, 0.22f, shaggy, 8);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.03f, 0.04f), Vector3(0.2f, 0.19f, 0.2f), fur));
  Add(head, Tube({{Vector3(0, -0.02f, 0.12f), 0.1f, 0.09f}, {Vector3(0, -0.05f, 0.3f), 0.065f, 0.06f}}, 7, muzzle));
  Add(head, Blob(Vector3(0, -0.03f, 0.31f), Vector3(0.04f, 0.03f, 0.02f), dark, 0));
  AddEyes(head, Vector3(0.1f, 0.07f, 0.17f), 0.02f);
  Add(head, Blob(Vector3(0.13f, 0.19f, -0.02f), Vector3(0.055f, 0.055f, 0.03f), fur, 0), Vector3::zero(),
      Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Blob(Vector3(0, 0, -0.03f), Vector3(0.06f, 0.06f, 0.06f), fur, 0);
  q.tailBase = {0, 0.12f, -0.86f};
  q.bodyRadius = 0.4f, q.bodyLength = 1.9f, q.headRadius = 0.2f, q.headCentre = {0, 0.02f, 0.1f};
  q.stride = 20, q.knee = 30, q.heaviness = 0.7f, q.graze = 20;
  q.barHeight = 2.0f, q.barWidth = 1.2f;
  q.walkCycle = 1.1f, q.runCycle = 0.55f;
  q.wanderSpeed = 2.0f, q.fleeSpeed = 9.0f;
  return q;
}

}  // namespace content::animals
