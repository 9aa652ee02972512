// Deer-like body plan: long slender legs, a long neck carried high, antlers. Deer (spotted coat,
// branched antlers) and moose (shoulder hump, drooping muzzle, bell, broad palmate antlers).
#include <cmath>

#include "content/animals/AnimalRig.h"
#include "engine/math/Quaternion.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace content::animals {
namespace {

// One branched antler of the right side; the builder mirrors it.
MeshData BranchedAntler(float scale, const Color& color) {
  // Built in its own frame with the root at the origin, x outward, y up and z forward. The caller
  // supplies the place on the head.
  MeshData m;
  const std::vector<Vector3> beam = {{0.0f, 0.0f, 0.0f},    {0.07f, 0.16f, -0.05f}, {0.16f, 0.32f, -0.09f},
                                     {0.22f, 0.48f, -0.05f}, {0.22f, 0.62f, 0.04f},  {0.17f, 0.72f, 0.1f}};
  std::vector<Vector3> scaled;
  // Points and radii take the same factor, so the antler keeps its proportions at other sizes.
  for (const Vector3& p : beam) scaled.push_back(p * scale);
  Add(m, Curve(scaled, 0.028f * scale, 0.012f * scale, color, 5));
  // Tines reach forward and up from the beam.
  const Vector3 tines[][2] = {{{0.06f, 0.13f, -0.04f}, {0.09f, 0.24f, 0.14f}},
                              {{0.16f, 0.32f, -0.09f}, {0.14f, 0.47f, 0.07f}},
                              {{0.22f, 0.5f, -0.05f}, {0.33f, 0.66f, -0.02f}}};
  // Each tine starts on or close to the beam and is thinner there than the beam, so its flat base
  // is buried. The second one, for example, starts at the beam's third point, where the beam's
  // radius is about 0.022 against 0.018.
  for (const auto& t : tines) Add(m, Curve({t[0] * scale, t[1] * scale}, 0.018f * scale, 0.008f * scale, color, 4));
  return m;
}

// A moose palm: a broad plate with points along its outer edge, rising outward.
MeshData PalmateAntler(const Color& color) {
  MeshData m;
  // A short stem from the root to x 0.2. The plate's outline starts at x 0.15, so the two overlap
  // before the plate is tilted.
  Add(m, Curve({{0, 0, 0}, {0.12f, 0.04f, 0}, {0.2f, 0.08f, -0.02f}}, 0.05f, 0.045f, color, 5));
  // The corners run in order round the edge, as Plate() joins neighbours and closes the last to
  // the first. The points come from x stepping out and in, such as 0.72, 0.86, 0.76, 0.88.
  const std::vector<Vector2> outline = {{0.15f, 0.05f},  {0.4f, -0.2f},  {0.62f, -0.2f}, {0.78f, -0.1f}, {0.72f, -0.02f},
                                        {0.86f, 0.04f},  {0.76f, 0.1f},  {0.88f, 0.18f}, {0.74f, 0.22f}, {0.8f, 0.32f},
                                        {0.62f, 0.3f},   {0.6f, 0.4f},   {0.48f, 0.32f}, {0.4f, 0.4f},   {0.3f, 0.26f},
                                        {0.16f, 0.16f}};
  MeshData palm = Plate(outline, 0.045f, color, color);
  // Tilted up about the body's long axis, so the palms stand like a wide bowl over the head.
  Add(m, palm, Vector3(0.02f, 0.04f, 0), Quaternion::Euler(0, -10, 38));
  return m;
}

Quadruped Deer() {
  Quadruped q;
  q.name = "Deer";
  const Color coat = Rgb(168, 98, 52), belly = Rgb(236, 222, 196), dark = Rgb(70, 46, 30), spot = Rgb(246, 236, 214);
  q.hip = 0.95f;
  TorsoShape t;
  t.length = 1.25f, t.rx = 0.2f, t.ry = 0.25f, t.chest = 1.05f, t.tuck = 0.35f;
  // Capturing by reference is enough here, because Torso() calls the painter while it builds the
  // mesh and keeps no copy of it.
  q.body = Torso(t, [&](const Vector3& c, const Vector3& n) {
    if (c.y < -0.12f || n.y < -0.55f) return belly;
    // Rows of white spots along the back and flanks.
    const float cell = Hash(std::floor(c.z * 16.0f), std::floor(c.y * 16.0f), c.x > 0 ? 1.0f : 2.0f);
    // About a fifth of the cells become spots. This comes before the rump test, so a spot can also
    // fall on the pale patch.
    if (n.y > -0.1f && c.y > -0.06f && cell > 0.8f) return spot;
    // The torso ends at z -0.625, so the patch takes the last 0.075, leaving out faces that point
    // upward.
    return c.z < -0.55f && n.y < 0.2f ? belly : coat;  // the pale rump patch
  }, 24, 12);
  q.shoulder = {0.12f, -0.12f, 0.42f};
  q.haunch = {0.12f, -0.1f, -0.45f};
  q.front.upper = 0.42f, q.front.thigh = 0.075f, q.front.shin = 0.03f, q.front.foot = 0.035f;
  q.front.coat = coat, q.front.lowerCoat = Rgb(150, 96, 58), q.front.hoof = dark;
  // The back leg starts as a copy of the finished front leg, and only its thigh is widened.
  q.back = q.front;
  q.back.thigh = 0.1f;
  q.neckBase = {0, 0.1f, 0.52f};
  q.headAt = {0, 0.42f, 0.24f};
  // The last point repeats headAt. Change both together, or the head will no longer sit on the end
  // of the neck.
  q.neck = Curve({{0, -0.04f, -0.05f}, {0, 0.2f, 0.1f}, {0, 0.42f, 0.24f}}, 0.11f, 0.075f,
                 Belly(coat, belly, 0.05f), 7);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.03f, 0.02f), Vector3(0.085f, 0.095f, 0.13f), coat));
  Add(head, Curve({{0, 0.0f, 0.1f}, {0, -0.05f, 0.26f}}, 0.065f, 0.04f, coat, 6));
  // The nose is centred at z 0.27, just past the muzzle's end at 0.26, and so covers its flat cap.
  Add(head, Blob(Vector3(0, -0.055f, 0.27f), Vector3(0.035f, 0.03f, 0.025f), dark, 0));
  AddEyes(head, Vector3(0.075f, 0.05f, 0.08f), 0.018f);
  // Big ears held out to the sides.
  Add(head, Tube({{Vector3(0.06f, 0.08f, -0.03f), 0.035f, 0.02f}, {Vector3(0.18f, 0.14f, -0.06f), 0.045f, 0.02f},
                  {Vector3(0.25f, 0.16f, -0.08f), 0.0f, 0.0f}},
                 5, coat),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  // Mirroring acts after the offset, so the roots land at x 0.04 and -0.04 from a single antler.
  Add(head, BranchedAntler(1.0f, Rgb(214, 196, 160)), Vector3(0.04f, 0.11f, -0.02f), Quaternion::identity(),
      Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.05f, -0.1f}}, 0.04f, 0.02f, belly, 5);
  q.tailBase = {0, 0.16f, -0.6f};
  q.bodyRadius = 0.24f, q.bodyLength = 1.45f, q.headRadius = 0.14f, q.headCentre = {0, 0.02f, 0.1f};
  q.stride = 24, q.knee = 40;
  q.barHeight = 2.35f;
  q.walkCycle = 0.85f, q.runCycle = 0.45f;
  q.wanderSpeed = 3.0f, q.fleeSpeed = 11.0f;
  return q;
}

Quadruped Moose() {
  Quadruped q;
  q.name = "Moose";
  const Color coat = Rgb(72, 50, 34), legs = Rgb(150, 128, 104), dark = Rgb(36, 26, 20), antler = Rgb(150, 128, 96);
  q.hip = 1.3f;
  TorsoShape t;
  // The hump lifts the shoulders. At the 0.72 key the half height is (1.02 + 0.45 * 0.35) * 1.1 =
  // 1.295 and the centre rises by 0.081, so the back tops out at about 1.376 * 0.42 = 0.58 above
  // the body's origin.
  t.length = 2.0f, t.rx = 0.34f, t.ry = 0.42f, t.chest = 1.1f, t.rump = 0.9f, t.hump = 0.45f;
  // The lowest part of the body is near -0.42, so a level of -0.35 darkens little more than the
  // underside.
  q.body = Torso(t, Belly(coat, Rgb(58, 40, 28), -0.35f));
  q.shoulder = {0.2f, -0.2f, 0.62f};
  q.haunch = {0.18f, -0.16f, -0.7f};
  q.front.upper = 0.6f, q.front.thigh = 0.13f, q.front.shin = 0.05f, q.front.foot = 0.06f;
  q.front.coat = coat, q.front.lowerCoat = legs, q.front.hoof = dark;
  q.back = q.front;
  q.back.thigh = 0.15f;
  q.neckBase = {0, 0.28f, 0.85f};
  // Only 0.18 above the neck's base, against the deer's 0.42, which gives the moose its low-slung
  // head. The neck path below ends at this same point.
  q.headAt = {0, 0.18f, 0.38f};
  q.neck = Curve({{0, -0.1f, -0.1f}, {0, 0.08f, 0.18f}, {0, 0.18f, 0.38f}}, 0.22f, 0.15f, coat, 7);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.04f), Vector3(0.13f, 0.15f, 0.2f), coat));
  // The long, heavy, overhanging muzzle.
  Add(head, Tube({{Vector3(0, 0.0f, 0.14f), 0.11f, 0.13f}, {Vector3(0, -0.12f, 0.42f), 0.1f, 0.12f},
                  {Vector3(0, -0.2f, 0.52f), 0.08f, 0.08f}},
                 7, Rgb(86, 62, 44)));
  // Reaches z 0.56, beyond the muzzle's end ring at 0.52, and so hides the flat cap.
  Add(head, Blob(Vector3(0, -0.2f, 0.5f), Vector3(0.085f, 0.07f, 0.06f), dark, 0));
  AddEyes(head, Vector3(0.11f, 0.07f, 0.1f), 0.024f);
  // The bell hanging under the throat.
  Add(head, Curve({{0, -0.12f, -0.02f}, {0, -0.3f, 0.0f}, {0, -0.42f, -0.02f}}, 0.05f, 0.025f, Rgb(60, 42, 30), 5));
  Add(head, Tube({{Vector3(0.1f, 0.12f, -0.04f), 0.045f, 0.025f}, {Vector3(0.22f, 0.17f, -0.08f), 0.0f, 0.0f}}, 5, coat),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  // Only the right palm is built. The mirror flag adds the left one, reflecting its tilt as well
  // as its offset.
  Add(head, PalmateAntler(antler), Vector3(0.08f, 0.14f, -0.04f), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Curve({{0, 0, 0}, {0, -0.06f, -0.07f}}, 0.05f, 0.02f, coat, 5);
  q.tailBase = {0, 0.18f, -0.95f};
  q.bodyRadius = 0.4f, q.bodyLength = 2.2f, q.headRadius = 0.24f, q.headCentre = {0, 0.0f, 0.2f};
  q.stride = 20, q.knee = 35, q.heaviness = 0.5f;
  q.barHeight = 3.2f, q.barWidth = 1.3f;
  q.walkCycle = 1.1f, q.runCycle = 0.6f;
  q.wanderSpeed = 2.5f, q.fleeSpeed = 9.0f;
  return q;
}

}  // namespace

// A name other than "Moose" gives the deer, and the result is then named "Deer" whatever was asked
// for.
Quadruped DeerLike(const std::string& name) { return name == "Moose" ? Moose() : Deer(); }

}  // namespace content::animals
