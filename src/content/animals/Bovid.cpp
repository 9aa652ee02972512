// Bovid body plan: cloven hooves, horns that never branch. Goat (shaggy pale coat, beard, horns
// sweeping back), bison (towering shaggy hump, low head, short hooked horns) and antelope
// (slender, a dark band along the flank, long ringed horns).
#include <cmath>

#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

// A horn of the right side through the points, ringed in two tones.
MeshData Horn(const std::vector<Vector3>& points, float r0, float r1, const Color& a, const Color& b, bool ringed) {
  // The painter captures its colours by value, so it does not depend on the caller's variables.
  return Curve(points, r0, r1,
               [a, b, ringed](const Vector3& p, const Vector3&) {
                 if (!ringed) return a;
                 // The tones alternate each time y + z grows by 1/30. At z = 0, y = 0.08 gives
                 // 2.4, remainder 0.4, tone a; y = 0.11 gives 3.3, remainder 1.3, tone b. Without
                 // fabs a negative sum would give a negative remainder and so tone a everywhere.
                 return std::fmod(std::fabs(p.y * 30.0f + p.z * 30.0f), 2.0f) < 1.0f ? a : b;
               },
               6);
}

// Sets the measurements at life size, then builds torso, neck, head and tail as separate meshes.
// Neck, head and tail are each modelled around their own origin, and neckBase, headAt and tailBase
// say where they attach.
Quadruped Goat() {
  Quadruped q;
  q.name = "Goat";
  const Color coat = Rgb(214, 204, 186), shade = Rgb(170, 158, 140), dark = Rgb(60, 52, 46), horn = Rgb(96, 88, 76);
  q.hip = 0.62f;
  TorsoShape t;
  t.length = 1.0f, t.rx = 0.19f, t.ry = 0.23f, t.chest = 1.05f;
  q.body = Torso(t, [&](const Vector3& p, const Vector3& n) {
    // A darker saddle along the back.
    return n.y > 0.6f && std::fabs(p.x) < 0.08f ? shade : coat;
  });
  q.shoulder = {0.11f, -0.1f, 0.34f};
  q.haunch = {0.11f, -0.08f, -0.36f};
  q.front.upper = 0.27f, q.front.thigh = 0.07f, q.front.shin = 0.032f, q.front.foot = 0.04f;
  q.front.coat = coat, q.front.lowerCoat = shade, q.front.hoof = dark;
  // Copies the front legs whole, colours included, so anything set on them later would not reach
  // the back ones.
  q.back = q.front;
  q.neckBase = {0, 0.08f, 0.42f};
  q.headAt = {0, 0.26f, 0.16f};
  // Ends at the same point as headAt, so raising the head means changing both.
  q.neck = Curve({{0, -0.04f, -0.04f}, {0, 0.14f, 0.08f}, {0, 0.26f, 0.16f}}, 0.1f, 0.07f, coat, 7);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.0f), Vector3(0.075f, 0.085f, 0.1f), coat));
  Add(head, Curve({{0, 0.0f, 0.06f}, {0, -0.06f, 0.2f}}, 0.055f, 0.035f, coat, 6));
  Add(head, Blob(Vector3(0, -0.07f, 0.21f), Vector3(0.03f, 0.025f, 0.02f), dark, 0));
  AddEyes(head, Vector3(0.065f, 0.04f, 0.05f), 0.016f, Rgb(170, 130, 40));
  // The beard.
  Add(head, Curve({{0, -0.08f, 0.14f}, {0, -0.16f, 0.12f}, {0, -0.22f, 0.08f}}, 0.03f, 0.01f, shade, 5));
  // The ears stick out sideways: x goes from 0.06 to 0.15 while y hardly changes, and the zero
  // radius closes them to a point. Like the horns, they are given for one side and added with the
  // final flag set, which centred parts leave out.
  Add(head, Tube({{Vector3(0.06f, 0.05f, -0.04f), 0.028f, 0.015f}, {Vector3(0.15f, 0.04f, -0.06f), 0.0f, 0.0f}}, 5, shade),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  // Horns rising, then sweeping back over the neck.
  Add(head,
      Horn({{0.03f, 0.08f, 0.0f}, {0.05f, 0.18f, -0.04f}, {0.08f, 0.25f, -0.14f}, {0.1f, 0.24f, -0.26f},
            {0.1f, 0.17f, -0.34f}},
           0.03f, 0.008f, horn, Rgb(120, 110, 96), true),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  // This tail points up, unlike the hanging ones of the bison and the antelope.
  q.tail = Curve({{0, 0, 0}, {0, 0.06f, -0.06f}}, 0.03f, 0.015f, shade, 5);
  q.tailBase = {0, 0.14f, -0.48f};
  q.bodyRadius = 0.22f, q.bodyLength = 1.15f, q.headRadius = 0.12f, q.headCentre = {0, 0.01f, 0.06f};
  q.stride = 22, q.knee = 38;
  q.barHeight = 1.7f, q.barWidth = 0.9f;
  q.walkCycle = 0.8f, q.runCycle = 0.42f;
  q.wanderSpeed = 2.5f, q.fleeSpeed = 9.0f;
  return q;
}

// The shape comes mostly from the torso settings: a large hump and chest with a narrow rump, and a
// head hung below the neck's base.
Quadruped Bison() {
  Quadruped q;
  q.name = "Bison";
  const Color rear = Rgb(92, 62, 38), mane = Rgb(62, 40, 24), dark = Rgb(30, 22, 18), horn = Rgb(36, 32, 30);
  q.hip = 0.95f;
  TorsoShape t;
  t.length = 2.2f, t.rx = 0.38f, t.ry = 0.42f, t.chest = 1.25f, t.rump = 0.8f, t.hump = 0.9f;
  q.body = Torso(t, [&](const Vector3& p, const Vector3&) {
    // The shaggy front half is darker than the short-haired back.
    const float shag = Smooth(-0.1f, 0.25f, p.z + (Hash(std::floor(p.y * 12), std::floor(p.x * 12), 1) - 0.5f) * 0.2f);
    // The hash moves the border between the two tones by a different amount in each column of x
    // and y cells, so it looks ragged and not cut straight. A hash of 0.9 adds 0.08 to z, so a
    // point at z = 0 is coloured as if at 0.08.
    return Mix(rear, mane, shag);
  }, 16, 10);
  q.shoulder = {0.2f, -0.2f, 0.68f};
  q.haunch = {0.17f, -0.18f, -0.72f};
  q.front.upper = 0.36f, q.front.thigh = 0.15f, q.front.shin = 0.065f, q.front.foot = 0.07f;
  q.front.coat = mane, q.front.lowerCoat = mane, q.front.hoof = dark;
  q.back = q.front;
  // Has to follow the copy, which would otherwise leave the back legs in the dark mane colour.
  q.back.coat = rear, q.back.lowerCoat = rear, q.back.thigh = 0.14f;
  // The head hangs low in front of the hump.
  q.neckBase = {0, 0.05f, 0.95f};
  // The negative height puts the head below the neck's base; the neck curve below ends at this
  // same point.
  q.headAt = {0, -0.3f, 0.32f};
  q.neck = Curve({{0, 0.1f, -0.1f}, {0, -0.12f, 0.16f}, {0, -0.3f, 0.32f}}, 0.3f, 0.22f, mane, 8);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.04f), Vector3(0.2f, 0.22f, 0.2f), mane));
  Add(head, Curve({{0, -0.05f, 0.14f}, {0, -0.12f, 0.3f}}, 0.13f, 0.1f, Rgb(48, 34, 24), 7));
  Add(head, Blob(Vector3(0, -0.13f, 0.32f), Vector3(0.08f, 0.06f, 0.05f), dark, 0));
  AddEyes(head, Vector3(0.15f, 0.06f, 0.12f), 0.022f);
  // The beard under the chin.
  Add(head, Curve({{0, -0.16f, 0.12f}, {0, -0.32f, 0.06f}, {0, -0.42f, 0.0f}}, 0.09f, 0.03f, Rgb(44, 30, 20), 6));
  // Short horns out to the sides, hooking up.
  Add(head, Horn({{0.14f, 0.14f, 0.02f}, {0.26f, 0.16f, 0.02f}, {0.3f, 0.26f, 0.04f}}, 0.04f, 0.01f, horn, horn, false),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.2f, -0.08f}, {0, -0.45f, -0.06f}}, 0.04f, 0.03f, rear, 5);
  // The tuft is added to the tail's own mesh, centred just past the curve's end at y = -0.45, so
  // it moves with the tail.
  Add(q.tail, Blob(Vector3(0, -0.48f, -0.06f), Vector3(0.05f, 0.08f, 0.05f), dark, 0));
  q.tailBase = {0, 0.14f, -1.02f};
  q.bodyRadius = 0.45f, q.bodyLength = 2.3f, q.headRadius = 0.26f, q.headCentre = {0, 0, 0.12f};
  q.stride = 18, q.knee = 30, q.heaviness = 0.8f;
  q.barHeight = 2.5f, q.barWidth = 1.3f;
  q.walkCycle = 1.1f, q.runCycle = 0.55f;
  q.wanderSpeed = 2.0f, q.fleeSpeed = 9.0f;
  return q;
}

Quadruped Antelope() {
  Quadruped q;
  q.name = "Antelope";
  const Color coat = Rgb(196, 140, 80), belly = Rgb(244, 236, 222), band = Rgb(58, 38, 26), horn = Rgb(50, 42, 36);
  q.hip = 0.82f;
  TorsoShape t;
  t.length = 1.1f, t.rx = 0.16f, t.ry = 0.2f, t.tuck = 0.4f;
  q.body = Torso(t, [&](const Vector3& p, const Vector3& n) {
    // The order of the tests matters. The belly is taken out first, so the stripe below is left
    // with heights from -0.08 to -0.02: a side point at y = -0.05 is band, one at -0.1 is belly.
    if (p.y < -0.08f || n.y < -0.5f) return belly;
    if (p.y < -0.02f && std::fabs(n.x) > 0.5f) return band;  // the dark flank stripe
    // Behind z = -0.46 the coat gives way to a pale rump patch.
    return p.z < -0.46f ? belly : coat;
  }, 14, 10);
  q.shoulder = {0.09f, -0.1f, 0.36f};
  q.haunch = {0.09f, -0.08f, -0.38f};
  q.front.upper = 0.38f, q.front.thigh = 0.06f, q.front.shin = 0.022f, q.front.foot = 0.028f;
  q.front.coat = coat, q.front.lowerCoat = coat, q.front.hoof = band;
  q.back = q.front;
  // Heavier haunches than shoulders; only the thigh differs from the front legs.
  q.back.thigh = 0.085f;
  q.neckBase = {0, 0.08f, 0.44f};
  q.headAt = {0, 0.36f, 0.18f};
  q.neck = Curve({{0, -0.04f, -0.04f}, {0, 0.18f, 0.08f}, {0, 0.36f, 0.18f}}, 0.085f, 0.055f,
                 Belly(coat, belly, 0.0f), 7);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.0f), Vector3(0.065f, 0.07f, 0.09f), coat));
  Add(head, Curve({{0, 0.0f, 0.06f}, {0, -0.04f, 0.2f}}, 0.045f, 0.03f, coat, 6));
  Add(head, Blob(Vector3(0, -0.045f, 0.21f), Vector3(0.022f, 0.02f, 0.015f), band, 0));
  // A white eye ring and dark tear line.
  AddEyes(head, Vector3(0.055f, 0.04f, 0.05f), 0.02f, belly);
  // The second, smaller eye is moved outwards and forwards from the pale one. At the same centre
  // its 0.012 would vanish inside the 0.02 and no ring would be seen.
  AddEyes(head, Vector3(0.062f, 0.04f, 0.055f), 0.012f);
  Add(head, Tube({{Vector3(0.05f, 0.06f, -0.02f), 0.028f, 0.014f}, {Vector3(0.13f, 0.14f, -0.06f), 0.0f, 0.0f}}, 5, coat),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  // Long, ringed horns rising back in a slight lyre.
  Add(head,
      Horn({{0.025f, 0.08f, 0.0f}, {0.04f, 0.24f, -0.06f}, {0.07f, 0.4f, -0.12f}, {0.05f, 0.52f, -0.1f}}, 0.018f, 0.005f,
           horn, Rgb(84, 72, 60), true),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.1f, -0.05f}}, 0.025f, 0.01f, band, 5);
  q.tailBase = {0, 0.1f, -0.52f};
  q.bodyRadius = 0.19f, q.bodyLength = 1.25f, q.headRadius = 0.1f, q.headCentre = {0, 0, 0.06f};
  q.stride = 26, q.knee = 42;
  q.barHeight = 2.1f, q.barWidth = 0.9f;
  q.walkCycle = 0.75f, q.runCycle = 0.38f;
  q.wanderSpeed = 3.0f, q.fleeSpeed = 13.0f;
  return q;
}

}  // namespace

// Any other name gives the goat, and the result is then named "Goat", not the name passed in.
Quadruped Bovid(const std::string& name) {
  if (name == "Bison") return Bison();
  if (name == "Antelope") return Antelope();
  return Goat();
}

}  // namespace content::animals
