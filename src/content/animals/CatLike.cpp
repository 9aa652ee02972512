// Cat-like body plan: a long, low, supple body, a round head with a short muzzle and small
// round ears, padded paws, a long tail. Leopard (rosettes), lion (mane, tail tuft), tiger
// (stripes, white cheeks).
#include <cmath>

#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

// One palette per species, filled in by Cat(). The lion's mark equals its base, so its coat stays
// plain.
struct Coat {
  Color base, belly, mark, dark;
};

// Stripes across the body (tiger), rosettes (leopard) or plain (lion).
Painter Markings(const std::string& name, const Coat& c, float bellyLevel) {
  // The name and palette are captured by value because the returned painter outlives this call.
  // The belly test runs first, so stripes and rosettes stop at the underside.
  return [name, c, bellyLevel](const Vector3& p, const Vector3& n) {
    if (p.y < bellyLevel || n.y < -0.6f) return c.belly;
    if (name == "Tiger") {
      // A new stripe starts every 1/6.5, about 0.15 units, along the body, and the sine bends it.
      // The fabs matters: fmod keeps the sign, so without it negative remainders would all pass
      // the band test and fill large areas with the stripe colour.
      const float band = std::fmod(std::fabs(p.z * 6.5f + std::sin(p.y * 9.0f + p.x * 4.0f) * 0.35f), 1.0f);
      if (band < 0.27f) return c.mark;
    } else if (name == "Leopard") {
      // Flooring gives all faces inside one cube of side 1/11 the same hash, so a rosette is a
      // whole cell. Roughly 38% of the cells pass the 0.62 threshold.
      const float cell = Hash(std::floor(p.z * 11.0f), std::floor(p.y * 11.0f), std::floor(p.x * 11.0f));
      if (cell > 0.62f) return c.mark;
    }
    return c.base;
  };
}

// One set of proportions serves the three cats: lengths are written for a leopard and multiplied
// by scale. A tiger's hip, for example, becomes 0.62 * 1.35 = 0.837. A name other than Lion or
// Tiger takes the leopard's size and palette, but Markings() draws rosettes only for the exact
// name "Leopard".
Quadruped Cat(const std::string& name) {
  const bool lion = name == "Lion", tiger = name == "Tiger";
  Coat c;
  float scale = 1.0f;
  if (lion) {
    c = {Rgb(196, 150, 88), Rgb(226, 196, 150), Rgb(196, 150, 88), Rgb(60, 36, 20)};
    scale = 1.3f;
  } else if (tiger) {
    c = {Rgb(222, 118, 34), Rgb(240, 232, 218), Rgb(28, 22, 18), Rgb(28, 22, 18)};
    scale = 1.35f;
  } else {
    c = {Rgb(214, 168, 86), Rgb(238, 222, 190), Rgb(58, 40, 24), Rgb(40, 30, 22)};
  }
  Quadruped q;
  q.name = name;
  q.hip = 0.62f * scale;
  TorsoShape t;
  t.length = 1.25f * scale, t.rx = 0.17f * scale, t.ry = 0.2f * scale, t.chest = 1.1f, t.tuck = 0.45f;
  // The belly level must grow with the body, or the pale underside would cover a different share
  // of each cat.
  q.body = Torso(t, Markings(name, c, -0.09f * scale), 18, 10);
  q.shoulder = {0.1f * scale, -0.08f * scale, 0.42f * scale};
  q.haunch = {0.1f * scale, -0.06f * scale, -0.42f * scale};
  q.front.upper = 0.3f * scale, q.front.thigh = 0.07f * scale, q.front.shin = 0.04f * scale;
  q.front.foot = 0.055f * scale, q.front.footLength = 0.08f * scale, q.front.paw = true;
  q.front.coat = c.base, q.front.lowerCoat = tiger ? c.base : c.base, q.front.hoof = c.belly;
  // Copied once the front leg is complete. A front leg value set after this line would not reach
  // the back leg.
  q.back = q.front;
  q.back.thigh = 0.09f * scale;
  q.neckBase = Vector3(0, 0.06f, 0.55f) * scale;
  q.headAt = Vector3(0, 0.12f, 0.2f) * scale;
  // The path ends at headAt, so the neck mesh meets the head's attachment point.
  q.neck = Curve({Vector3(0, -0.04f, -0.06f) * scale, Vector3(0, 0.06f, 0.1f) * scale, q.headAt}, 0.13f * scale,
                 0.1f * scale, Markings(name, c, -0.08f * scale), 8);
  MeshData head;
  const float s = scale;
  Add(head, Blob(Vector3(0, 0.02f, 0.02f) * s, Vector3(0.12f, 0.11f, 0.12f) * s, c.base));
  // Short broad muzzle, pale, with a dark nose.
  Add(head, Blob(Vector3(0, -0.03f, 0.12f) * s, Vector3(0.075f, 0.06f, 0.07f) * s, tiger || !lion ? c.belly : c.base));
  // The muzzle reaches forward to 0.12 + 0.07 = 0.19 and the nose to 0.20, so the nose shows in
  // front of it.
  Add(head, Blob(Vector3(0, 0.0f, 0.18f) * s, Vector3(0.03f, 0.022f, 0.02f) * s, Rgb(70, 40, 36), 0));
  AddEyes(head, Vector3(0.065f, 0.045f, 0.1f) * s, 0.018f * s, Rgb(150, 120, 30));
  if (tiger) {
    // White cheeks and a few bold marks on the brow.
    Add(head, Blob(Vector3(0.08f, -0.02f, 0.06f) * s, Vector3(0.06f, 0.05f, 0.05f) * s, c.belly), Vector3::zero(),
        Quaternion::identity(), Vector3::one(), true);
    Add(head, Blob(Vector3(0.03f, 0.1f, 0.07f) * s, Vector3(0.012f, 0.04f, 0.012f) * s, c.mark, 0), Vector3::zero(),
        Quaternion::identity(), Vector3::one(), true);
  }
  // Small round ears.
  Add(head, Blob(Vector3(0.08f, 0.11f, -0.02f) * s, Vector3(0.04f, 0.045f, 0.02f) * s, lion ? c.base : c.dark, 0),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  if (lion) {
    // The mane: a great dark ruff round the head and down the neck.
    const Color mane = Rgb(120, 72, 34), maneDark = Rgb(86, 50, 24);
    Painter shaggy = [mane, maneDark](const Vector3& p, const Vector3&) {
      return Hash(std::floor(p.x * 20), std::floor(p.y * 20), std::floor(p.z * 20)) > 0.5f ? mane : maneDark;
    };
    // The head reaches z 0.14 while the ruff's front ring sits at 0.08, which leaves the face
    // clear of the mane. The last section has zero radius, closing the back to a point.
    MeshData ruff = Tube({{Vector3(0, 0.0f, 0.08f) * s, 0.17f * s, 0.18f * s},
                          {Vector3(0, -0.02f, -0.02f) * s, 0.22f * s, 0.24f * s},
                          {Vector3(0, -0.06f, -0.14f) * s, 0.19f * s, 0.22f * s},
                          {Vector3(0, -0.1f, -0.24f) * s, 0.0f, 0.0f}},
                         9, shaggy);
    Add(head, ruff);
    // This second ruff goes into the neck mesh and uses the neck's coordinates, not the head's.
    Add(q.neck, Tube({{Vector3(0, 0.02f, 0.18f) * s, 0.17f * s, 0.2f * s}, {Vector3(0, -0.02f, -0.05f) * s, 0.15f * s, 0.17f * s},
                      {Vector3(0, -0.04f, -0.12f) * s, 0.0f, 0.0f}},
                     8, shaggy));
  }
  q.head = head;
  // A long tail carried low, curling up at the end.
  MeshData tail = Curve({Vector3(0, 0, 0), Vector3(0, -0.12f, -0.2f) * s, Vector3(0, -0.32f, -0.38f) * s,
                         Vector3(0, -0.4f, -0.6f) * s, Vector3(0, -0.34f, -0.78f) * s},
                        0.035f * s, 0.025f * s, Markings(name, c, -10.0f), 6);
  if (lion) Add(tail, Blob(Vector3(0, -0.34f, -0.8f) * s, Vector3(0.05f, 0.05f, 0.07f) * s, c.dark, 0));
  if (!lion) Add(tail, Blob(Vector3(0, -0.34f, -0.79f) * s, Vector3(0.03f, 0.03f, 0.04f) * s, c.mark, 0));
  q.tail = tail;
  // The torso ends at -0.625 before scaling, so the tail root sits 0.025 inside the rump.
  q.tailBase = Vector3(0, 0.08f, -0.6f) * scale;
  q.bodyRadius = 0.19f * scale, q.bodyLength = 1.5f * scale, q.headRadius = 0.14f * scale;
  q.headCentre = Vector3(0, 0, 0.06f) * scale;
  q.stride = 26, q.knee = 45, q.graze = 12;
  q.barHeight = 1.5f * scale, q.barWidth = 1.0f;
  q.walkCycle = 1.0f, q.runCycle = 0.42f;
  q.wanderSpeed = 2.5f, q.fleeSpeed = 12.0f;
  return q;
}

}  // namespace

Quadruped CatLike(const std::string& name) { return Cat(name); }

}  // namespace content::animals
