// Bird body plan: a teardrop body, a head with its beak (and neck, for long-necked birds), two
// jointed wings reaching along -x (the right ones mirror them), a tail fan and tucked legs.
// Duck, pheasant, goose, falcon, eagle and vulture are parameter sets of it.
#include <cmath>

#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace content::animals {
namespace {

// The measurements and colours that tell one bird from another. BirdPlan fills a Look by name and
// Make turns it into meshes and pivots. A species that leaves a measurement out keeps the default
// given here, as the pheasant does with neckRise.
struct Look {
  float span = 0.9f;       // wing tip to wing tip
  float chord = 0.2f;      // wing depth at the shoulder
  float bodyLength = 0.5f;
  float bodyRadius = 0.1f;
  float neck = 0.05f;      // length of the neck in front of the body
  float neckRise = 0.6f;   // how steeply it rises
  float tailLength = 0.12f;
  float tailWidth = 0.12f;
  bool fingered = false;   // primaries spread like fingers (eagles, vultures)
  bool pointed = false;    // narrow swept tips (falcons)
  // None of these has a default here, so each branch of BirdPlan sets all of them.
  Color back, belly, wing, wingUnder, tip, tail, head, beak, neckColor;
  Color ring;            // a neck ring or ruff (alpha 0: none)
  float beakLength = 0.05f;
  bool hooked = false;
};

// An inner wing plate from the shoulder out along -x.
MeshData InnerWing(const Look& l) {
  // The inner plate takes 0.22 of the span and the outer one 0.28, which together make half the
  // span. For the duck's 0.95 that is 0.209 + 0.266 = 0.475. Make places the outer wing's joint at
  // the same 0.22, so the two figures must change together.
  const float w = l.span * 0.22f, c = l.chord * 1.3f;
  return Plate({{0.0f, c * 0.35f}, {-w, c * 0.3f}, {-w, -c * 0.65f}, {0.0f, -c * 0.6f}}, 0.018f, l.wing, l.wingUnder);
}

// Builds the outer wing with its joint at x = 0 and its tip towards -x, in one of three outlines.
// The fingered flag is tested first, so it wins if pointed is set as well.
MeshData OuterWing(const Look& l) {
  const float w = l.span * 0.28f, c = l.chord * 1.3f;
  MeshData m;
  if (l.fingered) {
    Add(m, Plate({{0.0f, c * 0.3f}, {-w * 0.6f, c * 0.22f}, {-w * 0.6f, -c * 0.55f}, {0.0f, -c * 0.65f}}, 0.016f, l.wing,
                 l.wingUnder));
    // Five spread primaries.
    for (int i = 0; i < 5; ++i) {
      // The roots step back from 0.2c to -0.48c, which spaces the five feathers over the outer
      // edge of the plate. They start at 0.55w while the plate runs to 0.6w, so the overlap leaves
      // no gap.
      const float z = c * 0.2f - static_cast<float>(i) * c * 0.17f;
      // The lengths run 0.42, 0.48, 0.54, 0.42, 0.48 of w, which keeps the wing's end uneven.
      const float len = w * (0.42f + 0.06f * static_cast<float>(i % 3));
      const float spread = (static_cast<float>(i) - 2.0f) * 0.06f;
      Add(m, Plate({{-w * 0.55f, z + c * 0.06f}, {-w * 0.55f - len, z + spread * w}, {-w * 0.55f - len * 0.95f, z - c * 0.05f + spread * w},
                    {-w * 0.55f, z - c * 0.06f}},
                   0.012f, l.tip, l.tip));
    }
  } else if (l.pointed) {
    // The tip lies at 1.1w and well behind the leading edge of the joint, which gives the sweep.
    // With a span of 1.0 it reaches 0.308 from the joint instead of 0.28.
    Add(m, Plate({{0.0f, c * 0.3f}, {-w * 1.1f, -c * 0.5f}, {-w * 0.8f, -c * 0.6f}, {0.0f, -c * 0.65f}}, 0.014f, l.wing,
                 l.wingUnder));
  } else {
    Add(m, Plate({{0.0f, c * 0.3f}, {-w * 0.9f, c * 0.05f}, {-w, -c * 0.3f}, {-w * 0.6f, -c * 0.6f}, {0.0f, -c * 0.65f}}, 0.014f,
                 l.wing, l.wingUnder));
    // The coloured tip patch lies over the wing plate and is thicker, 0.02 against 0.014, so that
    // its faces do not coincide with the wing's.
    Add(m, Plate({{-w * 0.55f, c * 0.1f}, {-w * 0.98f, -c * 0.2f}, {-w * 0.7f, -c * 0.5f}, {-w * 0.5f, -c * 0.3f}}, 0.02f,
                 l.tip, l.tip));
  }
  return m;
}

// Derives nearly every part from the body length L and radius R, so a new species needs only a
// Look. The flap cycle and the speeds are not set here; BirdPlan adds them afterwards.
Bird Make(const std::string& name, const Look& l) {
  Bird b;
  b.name = name;
  const float L = l.bodyLength, R = l.bodyRadius;
  b.body = Tube({{Vector3(0, 0.01f, -L * 0.5f), R * 0.25f, R * 0.2f},
                 {Vector3(0, 0.0f, -L * 0.25f), R * 0.75f, R * 0.7f},
                 {Vector3(0, 0.0f, 0.05f * L), R, R},
                 {Vector3(0, 0.02f, L * 0.3f), R * 0.85f, R * 0.9f},
                 {Vector3(0, 0.04f, L * 0.45f), R * 0.4f, R * 0.45f}},
                8, Belly(l.back, l.belly, -R * 0.35f));
  b.bodyRadius = R;
  // Neck and head: the head pivot sits at the front of the body.
  b.headAt = Vector3(0, R * 0.3f, L * 0.42f);
  MeshData head;
  // The head scales with the body: the duck's R of 0.12 gives hr = 0.066, and its skull centre
  // lands at y = 0.044, z = 0.103 from the head pivot.
  const float hr = R * 0.55f;
  const Vector3 skull(0, l.neck * l.neckRise + hr * 0.3f, l.neck + hr * 0.5f);
  // The falcon's neck is 0, so it gets no neck mesh and its skull sits almost on the pivot.
  if (l.neck > 0.01f) {
    Add(head, Curve({Vector3(0, -0.01f, -0.02f), Vector3(0, l.neck * l.neckRise * 0.6f, l.neck * 0.5f), skull}, R * 0.45f, hr * 0.7f,
                    l.neckColor, 6));
  }
  // The ring's radius starts at 0.55R against the neck's 0.45R, so it shows outside the neck.
  if (l.ring.a > 0) {
    Add(head, Tube({{Vector3(0, l.neck * 0.05f, l.neck * 0.1f), R * 0.55f, R * 0.55f},
                    {Vector3(0, l.neck * 0.2f, l.neck * 0.25f), R * 0.52f, R * 0.5f}},
                   7, l.ring));
  }
  Add(head, Blob(skull, Vector3(hr * 0.85f, hr, hr * 1.1f), l.head));
  // The base is 0.9hr ahead of the skull's centre, inside its 1.1hr depth, so the beak grows out
  // of the head without a gap.
  const Vector3 beakBase = skull + Vector3(0, -hr * 0.1f, hr * 0.9f);
  if (l.hooked) {
    // The last point drops by half the beak's length to form the hook: for the eagle's 0.08 the
    // tip is 0.08 forward and 0.04 down.
    Add(head, Curve({beakBase, beakBase + Vector3(0, 0.0f, l.beakLength * 0.7f), beakBase + Vector3(0, -l.beakLength * 0.5f, l.beakLength)},
                    hr * 0.35f, hr * 0.05f, l.beak, 5));
  } else {
    Add(head, Tube({{beakBase, hr * 0.4f, hr * 0.2f}, {beakBase + Vector3(0, -hr * 0.1f, l.beakLength), hr * 0.22f, hr * 0.08f}},
                   5, l.beak));
  }
  AddEyes(head, skull + Vector3(hr * 0.7f, hr * 0.25f, hr * 0.35f), hr * 0.2f, Rgb(20, 16, 12));
  b.head = head;
  b.headRadius = hr * 1.2f;
  b.innerWing = InnerWing(l);
  b.outerWing = OuterWing(l);
  b.wingAt = Vector3(-R * 0.7f, R * 0.35f, L * 0.12f);
  // Must equal the width used in InnerWing, or the wing would come apart at the joint.
  b.wingTipAt = Vector3(-l.span * 0.22f, 0, 0);
  b.tail = Plate({{0.0f, 0.02f}, {l.tailWidth * 0.25f, 0.0f}, {l.tailWidth * 0.5f, -l.tailLength},
                  {-l.tailWidth * 0.5f, -l.tailLength}, {-l.tailWidth * 0.25f, 0.0f}},
                 0.014f, l.tail, l.tail);
  // Slightly ahead of the body's rear end at -0.5L, so the root of the fan is sunk into the body.
  b.tailAt = Vector3(0, 0.01f, -L * 0.45f);
  b.leg = Curve({Vector3(0, 0, 0), Vector3(0, -R * 0.5f, -R * 0.6f), Vector3(0, -R * 0.6f, -R * 1.3f)}, R * 0.12f, R * 0.08f,
                Rgb(210, 160, 60), 4);
  b.legAt = Vector3(R * 0.35f, -R * 0.6f, -L * 0.05f);
  b.barHeight = R * 3.5f + 0.3f;
  // Small birds share the minimum of 0.6, as half the duck's span is only 0.475; the vulture gets
  // 1.25.
  b.barWidth = std::max(0.6f, l.span * 0.5f);
  return b;
}

}  // namespace

// Any name not matched below gets the vulture's look, though the Bird still carries the name
// passed in.
Bird BirdPlan(const std::string& name) {
  Look l;
  if (name == "Duck") {
    l.span = 0.95f, l.chord = 0.2f, l.bodyLength = 0.55f, l.bodyRadius = 0.12f, l.neck = 0.07f, l.neckRise = 0.35f;
    l.back = Rgb(120, 118, 112), l.belly = Rgb(176, 172, 164), l.wing = Rgb(110, 100, 90), l.wingUnder = Rgb(200, 196, 188);
    l.tip = Rgb(70, 80, 160), l.tail = Rgb(40, 38, 36), l.head = Rgb(30, 110, 60), l.neckColor = Rgb(30, 100, 56);
    l.beak = Rgb(232, 196, 40), l.ring = Rgb(245, 245, 240), l.beakLength = 0.07f;
  } else if (name == "Pheasant") {
    l.span = 0.8f, l.chord = 0.2f, l.bodyLength = 0.5f, l.bodyRadius = 0.12f, l.neck = 0.08f;
    l.back = Rgb(186, 100, 40), l.belly = Rgb(150, 70, 30), l.wing = Rgb(170, 130, 80), l.wingUnder = Rgb(200, 170, 120);
    l.tip = Rgb(140, 100, 60), l.tail = Rgb(170, 130, 70), l.head = Rgb(30, 70, 90), l.neckColor = Rgb(40, 80, 110);
    l.beak = Rgb(220, 210, 170), l.ring = Rgb(250, 250, 250);
    // The very long, barred tail.
    l.tailLength = 0.7f, l.tailWidth = 0.1f;
  } else if (name == "Goose") {
    l.span = 1.6f, l.chord = 0.3f, l.bodyLength = 0.75f, l.bodyRadius = 0.16f, l.neck = 0.32f, l.neckRise = 0.2f;
    l.back = Rgb(120, 100, 80), l.belly = Rgb(214, 206, 190), l.wing = Rgb(110, 92, 74), l.wingUnder = Rgb(170, 160, 146);
    l.tip = Rgb(60, 50, 44), l.tail = Rgb(40, 36, 34), l.head = Rgb(26, 24, 24), l.neckColor = Rgb(26, 24, 24);
    l.beak = Rgb(30, 28, 28), l.beakLength = 0.07f;
    // Clearing the alpha is enough, since it is all that Make tests before adding the ring.
    l.ring.a = 0;
  } else if (name == "Falcon") {
    l.span = 1.0f, l.chord = 0.2f, l.bodyLength = 0.45f, l.bodyRadius = 0.1f, l.neck = 0.0f, l.pointed = true;
    l.back = Rgb(84, 96, 114), l.belly = Rgb(228, 220, 200), l.wing = Rgb(78, 88, 104), l.wingUnder = Rgb(214, 206, 190);
    l.tip = Rgb(50, 56, 66), l.tail = Rgb(70, 80, 96), l.head = Rgb(46, 50, 58), l.neckColor = l.head;
    l.beak = Rgb(230, 190, 60), l.hooked = true, l.beakLength = 0.035f;
    l.ring.a = 0;
  } else if (name == "Eagle") {
    l.span = 2.1f, l.chord = 0.42f, l.bodyLength = 0.85f, l.bodyRadius = 0.17f, l.neck = 0.04f, l.fingered = true;
    l.back = Rgb(84, 56, 34), l.belly = Rgb(72, 48, 30), l.wing = Rgb(78, 52, 32), l.wingUnder = Rgb(96, 70, 46);
    l.tip = Rgb(36, 26, 20), l.tail = Rgb(64, 44, 30), l.head = Rgb(196, 150, 70), l.neckColor = Rgb(170, 124, 58);
    l.beak = Rgb(236, 200, 60), l.hooked = true, l.beakLength = 0.08f;
    l.tailLength = 0.28f, l.tailWidth = 0.26f;
    l.ring.a = 0;
  } else {  // Vulture
    l.span = 2.5f, l.chord = 0.5f, l.bodyLength = 0.9f, l.bodyRadius = 0.19f, l.neck = 0.18f, l.fingered = true;
    l.back = Rgb(62, 48, 38), l.belly = Rgb(80, 62, 48), l.wing = Rgb(58, 44, 34), l.wingUnder = Rgb(90, 74, 60);
    l.tip = Rgb(30, 24, 20), l.tail = Rgb(44, 34, 28), l.head = Rgb(214, 170, 150), l.neckColor = Rgb(200, 156, 140);
    l.beak = Rgb(230, 220, 200), l.hooked = true, l.beakLength = 0.09f;
    // The white ruff at the base of the bare neck.
    l.ring = Rgb(236, 230, 220);
    l.tailLength = 0.25f, l.tailWidth = 0.3f;
  }
  Bird b = Make(name, l);
  // Wider wings beat more slowly and fly faster: the duck gets a cycle of 0.44 and a speed of 9.9,
  // the vulture 0.75 and 13.
  b.flapCycle = 0.25f + l.span * 0.2f;
  b.wanderSpeed = 8.0f + l.span * 2.0f;
  b.fleeSpeed = b.wanderSpeed * 2.0f;
  return b;
}

}  // namespace content::animals
