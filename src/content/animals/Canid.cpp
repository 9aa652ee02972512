// Dog-like body plan: a deep chest, a narrow waist, a long pointed snout, upright pointed ears
// and a bushy tail. Fox (red with a white tail tip, black stockings) and wolf (grey, darker saddle).
#include <cmath>

#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {

// Builds both animals from one set of wolf-sized measurements, with the colours and a few timings
// chosen by kind. Any name but "Wolf" gives the fox, while q.name keeps the name passed in.
Quadruped Canid(const std::string& name) {
  const bool fox = name != "Wolf";
  // Every length below has to be multiplied by this, or the part would not fit the smaller fox:
  // its hip is 0.62 × 0.62 = 0.384. Angles, speeds and the torso's chest, rump and tuck are left
  // unscaled.
  const float s = fox ? 0.62f : 1.0f;
  const Color coat = fox ? Rgb(212, 98, 32) : Rgb(138, 136, 132);
  const Color saddle = fox ? Rgb(186, 80, 26) : Rgb(84, 82, 80);
  const Color pale = fox ? Rgb(246, 240, 230) : Rgb(214, 210, 200);
  const Color stocking = fox ? Rgb(40, 28, 24) : Rgb(110, 106, 100);
  Quadruped q;
  q.name = name;
  q.hip = 0.62f * s;
  TorsoShape t;
  t.length = 1.05f * s, t.rx = 0.15f * s, t.ry = 0.19f * s, t.chest = 1.15f, t.rump = 0.85f, t.tuck = 0.5f;
  q.body = Torso(t, [&](const Vector3& p, const Vector3& n) {
    // The height limit scales with the body, about -0.037 for the fox, but the normal's limit does
    // not, as directions have no size.
    if (p.y < -0.06f * s || n.y < -0.5f) return pale;
    return n.y > 0.55f ? saddle : coat;
  }, 14, 10);
  q.shoulder = Vector3(0.09f, -0.08f, 0.36f) * s;
  q.haunch = Vector3(0.09f, -0.06f, -0.36f) * s;
  q.front.upper = 0.3f * s, q.front.thigh = 0.06f * s, q.front.shin = 0.03f * s, q.front.foot = 0.04f * s;
  q.front.footLength = 0.06f * s, q.front.paw = true;
  q.front.coat = coat, q.front.lowerCoat = stocking, q.front.hoof = stocking;
  q.back = q.front;
  // Set after the copy, so that only the hind thighs are thicker.
  q.back.thigh = 0.08f * s;
  q.neckBase = Vector3(0, 0.06f, 0.44f) * s;
  q.headAt = Vector3(0, 0.2f, 0.16f) * s;
  // Uses headAt itself as the last point, so it must be set before this line; it is already
  // scaled.
  q.neck = Curve({Vector3(0, -0.03f, -0.04f) * s, Vector3(0, 0.1f, 0.08f) * s, q.headAt}, 0.11f * s, 0.08f * s,
                 Belly(coat, pale, -0.02f * s), 7);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.0f) * s, Vector3(0.09f, 0.08f, 0.1f) * s, coat));
  // The long tapering snout, pale underneath.
  Add(head, Tube({{Vector3(0, 0.0f, 0.05f) * s, 0.055f * s, 0.05f * s}, {Vector3(0, -0.03f, 0.22f) * s, 0.025f * s, 0.025f * s}},
                 6, [&](const Vector3&, const Vector3& n) { return n.y < -0.2f ? pale : coat; }));
  Add(head, Blob(Vector3(0, -0.03f, 0.23f) * s, Vector3(0.02f, 0.018f, 0.015f) * s, Rgb(20, 16, 14), 0));
  // Pale cheeks, one on each side of the snout.
  Add(head, Blob(Vector3(0.05f, -0.03f, 0.05f) * s, Vector3(0.05f, 0.04f, 0.05f) * s, pale), Vector3::zero(),
      Quaternion::identity(), Vector3::one(), true);
  AddEyes(head, Vector3(0.055f, 0.04f, 0.07f) * s, 0.014f * s, Rgb(150, 110, 30));
  // Tall pointed ears, dark backed.
  Add(head, Tube({{Vector3(0.05f, 0.07f, -0.02f) * s, 0.035f * s, 0.015f * s}, {Vector3(0.07f, 0.2f, -0.03f) * s, 0.0f, 0.0f}}, 4,
                 fox ? stocking : saddle),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  // The brush: thick, carried low, the fox's tipped white.
  q.tail = Tube({{Vector3(0, 0, 0), 0.03f * s, 0.03f * s},
                 {Vector3(0, -0.08f, -0.15f) * s, 0.075f * s, 0.08f * s},
                 {Vector3(0, -0.18f, -0.32f) * s, 0.085f * s, 0.085f * s},
                 {Vector3(0, -0.24f, -0.46f) * s, 0.05f * s, 0.05f * s},
                 {Vector3(0, -0.26f, -0.52f) * s, 0.0f, 0.0f}},
                6, [&](const Vector3& p, const Vector3&) { return p.z < -0.42f * s ? (fox ? pale : stocking) : coat; });
  q.tailBase = Vector3(0, 0.08f, -0.5f) * s;
  q.bodyRadius = 0.17f * s, q.bodyLength = 1.2f * s, q.headRadius = 0.11f * s, q.headCentre = Vector3(0, 0, 0.06f) * s;
  q.stride = 28, q.knee = 45, q.graze = 18;
  // The 0.3 is not scaled, so the margin is the same for both: 1.2 for the fox and 1.75 for the
  // wolf.
  q.barHeight = 1.45f * s + 0.3f, q.barWidth = fox ? 0.7f : 0.9f;
  // Both animals move at the same speeds, so the fox's shorter legs get shorter cycles.
  q.walkCycle = fox ? 0.6f : 0.8f, q.runCycle = fox ? 0.32f : 0.4f;
  q.wanderSpeed = 3.0f, q.fleeSpeed = 12.0f;
  return q;
}

}  // namespace content::animals
