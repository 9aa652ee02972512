/*
 * Builds the meshes of the guns, the arms that hold them and the projectiles out of boxes, tubes,
 * cones and blobs. Guns share one space: +z points forward and the sight line is x = y = 0, so
 * nearly all of a gun hangs at negative y. BuildGun picks a builder by kind, and that builder
 * returns a fixed body plus a mover and a magazine modelled round their own origins, with moverAt
 * and magazineAt saying where they belong. The muzzle, grip, support and sight points are in the
 * same space as the body, so moving a part means moving its point too. Flattening comes last, once
 * a mesh has all its parts.
 */
#include "content/weapons/WeaponModels.h"

#include <cmath>

#include "content/animals/ShapeKit.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshKit.h"

namespace content::weapons {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshData;
using engine::MeshKit;
using engine::Quaternion;
using engine::Vector3;

namespace {

const Color kBlack{0.07f, 0.07f, 0.08f, 1.0f};
const Color kGlass{0.12f, 0.22f, 0.3f, 1.0f};
const Color kRed{1.0f, 0.08f, 0.05f, 1.0f};
const Color kBrass{0.78f, 0.6f, 0.25f, 1.0f};

// The rotation is applied before the translation, so a tilted box turns about its own centre and
// `at` remains that centre.
void Box(MeshData& m, const Vector3& size, const Color& c, const Vector3& at, const Vector3& euler = Vector3::zero()) {
  m.Append(MeshKit::Box(size, c), Matrix4x4::TRS(at, Quaternion::Euler(euler), Vector3::one()));
}

// A round tube along +z starting at `from`.
void Tube(MeshData& m, float r0, float r1, float length, const Color& c, const Vector3& from, int segments = 10) {
  // The cylinder grows along +y from its base; 90 degrees about x turns that to +z. So r0 is the
  // radius at `from` and r1 the one at the far, forward end.
  m.Append(MeshKit::Cylinder(r0, r1, length, segments, c), Matrix4x4::TRS(from, Quaternion::Euler(90, 0, 0), Vector3::one()));
}

// A rectangular frame around the sight line at depth z: the window of an open red-dot sight.
void SightWindow(MeshData& m, float z, float w, float h, float bar, const Color& c) {
  // Bars are centred on the w by h outline, so the clear opening is smaller by one bar: the
  // pistol's 0.03 by 0.026 window with 0.004 bars leaves 0.026 by 0.022.
  Box(m, {w, bar, 0.012f}, c, {0.0f, h * 0.5f, z});
  Box(m, {w, bar, 0.012f}, c, {0.0f, -h * 0.5f, z});
  Box(m, {bar, h, 0.012f}, c, {w * 0.5f, 0.0f, z});
  Box(m, {bar, h, 0.012f}, c, {-w * 0.5f, 0.0f, z});
  // No glass: the weapon's materials are opaque, and the view goes through the window.
}

// The sight belongs to the body and the slide is the mover, so the dot holds still while the slide
// travels beneath it. The magazine mesh stays empty.
GunModel Pistol(const GunStyle& s) {
  GunModel g;
  MeshData& b = g.body;
  // The top of the frame is at -0.075 + 0.012 = -0.063, exactly where the underside of the slide
  // rests.
  Box(b, {0.03f, 0.024f, 0.17f}, s.furniture, {0.0f, -0.075f, 0.07f});                    // frame
  Box(b, {0.03f, 0.11f, 0.045f}, s.furniture, {0.0f, -0.13f, -0.005f}, {-14.0f, 0.0f, 0.0f});  // grip
  Box(b, {0.006f, 0.02f, 0.05f}, s.furniture, {0.0f, -0.1f, 0.045f});                     // trigger guard
  Box(b, {0.005f, 0.018f, 0.006f}, kBlack, {0.0f, -0.092f, 0.04f});                       // trigger
  // The reflex sight on the slide: base, window and dot.
  Box(b, {0.026f, 0.012f, 0.045f}, kBlack, {0.0f, -0.022f, 0.03f});
  SightWindow(b, 0.04f, 0.03f, 0.026f, 0.004f, kBlack);
  g.sight = {0.0f, 0.0f, 0.05f};
  Box(b, {0.0035f, 0.0035f, 0.003f}, kRed, g.sight);
  // The slide moves on each shot.
  MeshData& slide = g.mover;
  Box(slide, {0.032f, 0.034f, 0.19f}, s.metal, {0.0f, 0.0f, 0.0f});
  // Grip ribs near the rear of the slide, 0.002 wider than it so that they stand out 0.001 on
  // either side instead of sharing its faces.
  for (int i = 0; i < 5; ++i) Box(slide, {0.034f, 0.026f, 0.004f}, s.accent, {0.0f, 0.0f, -0.07f + 0.008f * i});
  Tube(slide, 0.007f, 0.007f, 0.01f, kBlack, {0.0f, -0.004f, 0.094f});
  // Puts the slide between y = -0.063 and -0.029, just clear of the sight base, whose underside is
  // at -0.028. Changing either height can make the two cut into each other as the slide moves.
  g.moverAt = {0.0f, -0.046f, 0.075f};
  // Just ahead of the barrel tip: 0.075 + 0.094 + 0.01 = 0.179, at the barrel's own height of
  // -0.046 - 0.004.
  g.muzzle = {0.0f, -0.05f, 0.18f};
  g.grip = {0.0f, -0.12f, 0.0f};
  g.support = {-0.01f, -0.135f, 0.02f};
  g.length = 0.2f;
  return g;
}

// Grade drives both size and fittings. Barrel and scope grow linearly with it, and the tests use
// >=, so a higher grade keeps the side turret, brake, cheek rest and bipod of the lower ones.
GunModel Rifle(const GunStyle& s) {
  GunModel g;
  MeshData& b = g.body;
  const float k = static_cast<float>(s.grade);  // 1..4
  // From 0.57 at grade 1 to 0.84 at grade 4.
  const float barrel = 0.48f + 0.09f * k;
  const float scopeR = 0.017f + 0.003f * k;
  const float scopeLen = 0.26f + 0.04f * k;
  Box(b, {0.044f, 0.05f, 0.24f}, s.metal, {0.0f, -0.085f, 0.04f});  // receiver
  Tube(b, 0.012f + 0.001f * k, 0.01f + 0.001f * k, barrel, s.metal, {0.0f, -0.078f, 0.16f}, 8);
  // Stock, fore-end and grip in the furniture colour.
  Box(b, {0.045f, 0.05f, 0.32f + 0.02f * k}, s.furniture, {0.0f, -0.112f, 0.28f});
  Box(b, {0.042f, 0.095f, 0.3f}, s.furniture, {0.0f, -0.125f, -0.24f}, {6.0f, 0.0f, 0.0f});
  Box(b, {0.044f, 0.05f, 0.12f}, s.furniture, {0.0f, -0.1f, -0.08f});
  Box(b, {0.034f, 0.1f, 0.04f}, s.furniture, {0.0f, -0.15f, -0.05f}, {-18.0f, 0.0f, 0.0f});
  Box(b, {0.048f, 0.11f, 0.02f}, kBlack, {0.0f, -0.13f, -0.395f}, {6.0f, 0.0f, 0.0f});  // butt pad
  Box(b, {0.006f, 0.024f, 0.05f}, s.metal, {0.0f, -0.125f, 0.0f});                     // trigger guard
  // Scope: tube, bells, turrets, rings.
  const float zs = 0.06f - scopeLen * 0.5f;
  // The tube is centred on z = 0.06 whatever its length, so turrets and rings can keep fixed
  // positions. At grade 1 it runs from -0.09 to 0.21, with the eyepiece behind it and the wider
  // front bell ahead.
  Tube(b, scopeR, scopeR, scopeLen, kBlack, {0.0f, 0.0f, zs}, 12);
  Tube(b, scopeR * 1.25f, scopeR * (1.5f + 0.12f * k), 0.07f, kBlack, {0.0f, 0.0f, zs + scopeLen}, 12);
  Tube(b, scopeR * 1.3f, scopeR * 1.1f, 0.05f, kBlack, {0.0f, 0.0f, zs - 0.05f}, 12);
  // The lens ends 0.002 in front of the bell, so the glass is not buried inside it.
  Tube(b, scopeR * 1.2f, scopeR * 1.2f, 0.004f, kGlass, {0.0f, 0.0f, zs + scopeLen + 0.068f}, 12);
  Box(b, {0.026f, 0.028f, 0.026f}, kBlack, {0.0f, scopeR + 0.01f, 0.06f});
  if (s.grade >= 2) Box(b, {0.028f, 0.026f, 0.026f}, kBlack, {scopeR + 0.01f, 0.0f, 0.06f});
  // The rings span y = -0.075 to -0.015, biting into the receiver, whose top is at -0.06, and into
  // the scope tube, whose underside is at -0.02 or lower.
  for (float z : {-0.02f, 0.13f}) Box(b, {0.03f, 0.06f, 0.02f}, s.accent, {0.0f, -0.045f, z});
  g.sight = {0.0f, 0.0f, zs + scopeLen + 0.07f};
  // The barrel starts at z = 0.16, so this is its tip; the brake, suppressor and muzzle point
  // follow from it.
  const float end = 0.16f + barrel;
  if (s.grade >= 2) Box(b, {0.032f, 0.032f, 0.05f}, s.accent, {0.0f, -0.078f, end});  // muzzle brake
  if (s.grade >= 3) {
    // Cheek rest and a folded bipod under the fore-end.
    Box(b, {0.04f, 0.025f, 0.14f}, s.accent, {0.0f, -0.07f, -0.2f});
    // The legs lie 0.001 below the fore-end, whose underside is at -0.137.
    for (float x : {-0.012f, 0.012f}) Box(b, {0.008f, 0.008f, 0.2f}, kBlack, {x, -0.142f, 0.36f});
    Box(b, {0.034f, 0.02f, 0.03f}, kBlack, {0.0f, -0.14f, 0.44f});
  }
  if (s.grade >= 4) Tube(b, 0.024f, 0.024f, 0.2f, kBlack, {0.0f, -0.078f, end + 0.02f}, 12);  // suppressor
  // Must follow the front-most fitting. The suppressor covers end + 0.02 to end + 0.22, and the
  // brake reaches end + 0.025, so 0.03 clears it. Grade 1 gives 0.73, grade 2 gives 0.85 and grade
  // 4 gives 1.22.
  const float muzzleZ = end + (s.grade >= 4 ? 0.22f : (s.grade >= 2 ? 0.03f : 0.0f));
  // Bolt handle on the right: worked after every shot.
  MeshData& bolt = g.mover;
  Tube(bolt, 0.006f, 0.006f, 0.05f, s.accent, {0.0f, 0.0f, -0.025f});
  // Tilted 25 degrees about its middle, the handle runs from the bolt axis down to about (0.048,
  // -0.021), where the knob covers its end.
  bolt.Append(MeshKit::Box({0.05f, 0.008f, 0.008f}, s.accent), Matrix4x4::TRS({0.025f, -0.01f, 0.0f}, Quaternion::Euler(0, 0, -25), Vector3::one()));
  bolt.Append(MeshKit::Icosphere(0.012f, 0, kBlack), Matrix4x4::Translate({0.05f, -0.022f, 0.0f}));
  g.moverAt = {0.02f, -0.07f, -0.01f};
  // The box magazine.
  Box(g.magazine, {0.03f, 0.06f, 0.07f}, kBlack, {0.0f, 0.0f, 0.0f});
  // The top of the magazine is at -0.105, 0.005 inside the receiver, so no gap shows.
  g.magazineAt = {0.0f, -0.135f, 0.07f};
  g.muzzle = {0.0f, -0.078f, muzzleZ};
  g.grip = {0.0f, -0.15f, -0.06f};
  g.support = {0.0f, -0.14f, 0.3f};
  // The 0.4 is the stretch behind z = 0, back to the butt pad at about -0.4.
  g.length = muzzleZ + 0.4f;
  return g;
}

// The fore-end is the mover and slides along the magazine tube; the magazine mesh stays empty, as
// the tube is part of the body.
GunModel Pump(const GunStyle& s) {
  GunModel g;
  MeshData& b = g.body;
  const float k = static_cast<float>(s.grade);
  const float barrel = 0.5f + 0.04f * k;
  Box(b, {0.042f, 0.06f, 0.2f}, s.metal, {0.0f, -0.042f, 0.02f});  // receiver
  Tube(b, 0.012f, 0.012f, barrel, s.metal, {0.0f, -0.016f, 0.12f}, 10);
  // Ends 0.12 short of the barrel tip and still leaves room ahead of the fore-end: at grade 1 the
  // tube reaches 0.54 and the fore-end 0.385.
  Tube(b, 0.011f, 0.011f, barrel - 0.12f, s.metal, {0.0f, -0.043f, 0.12f}, 8);  // magazine tube
  // Lies on the barrel, whose top is at -0.004, and rises exactly to the sight line at y = 0.
  if (s.grade >= 2) Box(b, {0.006f, 0.004f, barrel}, s.accent, {0.0f, -0.002f, 0.12f + barrel * 0.5f});  // vent rib
  if (s.grade >= 3) {
    // Tactical: a perforated heat shield and a ghost-ring rear sight.
    for (int i = 0; i < 6; ++i) Box(b, {0.03f, 0.006f, 0.035f}, s.accent, {0.0f, 0.0f, 0.2f + 0.045f * i});
    SightWindow(b, 0.0f, 0.024f, 0.024f, 0.005f, kBlack);
  }
  Box(b, {0.04f, 0.085f, 0.3f}, s.furniture, {0.0f, -0.085f, -0.22f}, {8.0f, 0.0f, 0.0f});  // stock
  Box(b, {0.032f, 0.08f, 0.04f}, s.furniture, {0.0f, -0.1f, -0.06f}, {-20.0f, 0.0f, 0.0f});  // wrist
  Box(b, {0.046f, 0.1f, 0.02f}, kBlack, {0.0f, -0.11f, -0.37f}, {8.0f, 0.0f, 0.0f});
  Box(b, {0.006f, 0.022f, 0.05f}, s.metal, {0.0f, -0.082f, 0.0f});
  // The bead stands 0.01 behind the muzzle, at z = 0.65 for grade 1, and moves forward with a
  // longer barrel.
  g.sight = {0.0f, 0.0f, 0.12f + barrel - 0.01f};
  b.Append(MeshKit::Icosphere(0.004f, 0, s.grade >= 3 ? kRed : Color(0.95f, 0.9f, 0.7f, 1.0f)), Matrix4x4::Translate(g.sight));
  // The pump: a ribbed fore-end round the magazine tube.
  MeshData& pump = g.mover;
  Tube(pump, 0.021f, 0.021f, 0.17f, s.furniture, {0.0f, 0.0f, -0.085f}, 10);
  // The ribs start at -0.07 and the last ends at 0.063, within the fore-end's -0.085 to 0.085.
  for (int i = 0; i < 6; ++i) Tube(pump, 0.023f, 0.023f, 0.008f, s.furniture * 0.8f, {0.0f, 0.0f, -0.07f + 0.025f * i}, 10);
  g.moverAt = {0.0f, -0.045f, 0.3f};
  g.muzzle = {0.0f, -0.016f, 0.12f + barrel};
  g.grip = {0.0f, -0.1f, -0.07f};
  // Same z as moverAt, so the supporting hand is on the fore-end at rest.
  g.support = {0.0f, -0.07f, 0.3f};
  g.length = 0.12f + barrel + 0.38f;
  return g;
}

GunModel Smg(const GunStyle& s) {
  GunModel g;
  MeshData& b = g.body;
  const float k = static_cast<float>(s.grade);
  Box(b, {0.046f, 0.07f, 0.26f + 0.03f * k}, s.metal, {0.0f, -0.065f, 0.06f});
  // The receiver grows by 0.03 per grade about a fixed centre, so its front face moves by half of
  // that. The 0.015 * k here and below carries the parts in front along with it.
  Tube(b, 0.017f, 0.017f, 0.12f, s.furniture, {0.0f, -0.055f, 0.2f + 0.015f * k}, 10);  // shroud
  Tube(b, 0.008f, 0.008f, 0.05f, kBlack, {0.0f, -0.055f, 0.32f + 0.015f * k}, 8);
  if (s.grade >= 2) {
    Tube(b, 0.022f, 0.022f, 0.18f, kBlack, {0.0f, -0.055f, 0.35f + 0.015f * k}, 12);  // suppressor
    Box(b, {0.024f, 0.07f, 0.03f}, s.furniture, {0.0f, -0.13f, 0.2f}, {10.0f, 0.0f, 0.0f});  // fore-grip
  }
  Box(b, {0.032f, 0.1f, 0.045f}, s.furniture, {0.0f, -0.13f, -0.03f}, {-15.0f, 0.0f, 0.0f});
  // Folding stock: two rods and a pad.
  for (float y : {-0.05f, -0.09f}) Box(b, {0.01f, 0.01f, 0.22f}, s.metal, {0.0f, y, -0.18f});
  // Closes the rear ends of both rods, which stop at z = -0.29, at a height midway between them.
  Box(b, {0.03f, 0.08f, 0.015f}, kBlack, {0.0f, -0.07f, -0.29f});
  // Red-dot sight on the rail.
  Box(b, {0.03f, 0.01f, 0.24f}, kBlack, {0.0f, -0.026f, 0.06f});
  // Rail, base and window overlap in height, so the sight is one joined stack: the rail reaches
  // -0.021, the base spans -0.024 to -0.012 and the lower bar is centred on -0.014.
  Box(b, {0.024f, 0.012f, 0.05f}, kBlack, {0.0f, -0.018f, 0.02f});
  SightWindow(b, 0.03f, 0.032f, 0.028f, 0.005f, kBlack);
  g.sight = {0.0f, 0.0f, 0.04f};
  Box(b, {0.0035f, 0.0035f, 0.003f}, kRed, g.sight);
  // The charging handle on the left kicks with each shot.
  Box(g.mover, {0.02f, 0.012f, 0.02f}, s.accent, Vector3::zero());
  // On the receiver's left wall at x = -0.023, sunk in by 0.001 so that it stays attached as it
  // moves.
  g.moverAt = {-0.032f, -0.045f, 0.12f};
  // A long curved magazine.
  Box(g.magazine, {0.024f, 0.15f + 0.02f * k, 0.038f}, kBlack, {0.0f, -0.07f, 0.0f}, {12.0f, 0.0f, 0.0f});
  // The underside of the receiver at y = -0.1. The magazine mesh hangs mostly below its own
  // origin, with its top end reaching slightly up into the gun.
  g.magazineAt = {0.0f, -0.1f, 0.11f};
  g.muzzle = {0.0f, -0.055f, s.grade >= 2 ? 0.56f : 0.37f};
  g.grip = {0.0f, -0.13f, -0.03f};
  g.support = {0.0f, -0.15f, 0.12f};
  g.length = 0.6f;
  return g;
}

// The warhead takes the magazine's place as a separate mesh, so the launcher can be drawn without
// it. The mover stays empty.
GunModel Launcher(const GunStyle& s) {
  GunModel g;
  MeshData& b = g.body;
  Tube(b, 0.055f, 0.055f, 1.0f, s.furniture, {0.0f, -0.11f, -0.45f}, 12);
  Tube(b, 0.07f, 0.06f, 0.12f, s.metal, {0.0f, -0.11f, -0.57f}, 12);  // rear blast cone
  Tube(b, 0.062f, 0.062f, 0.05f, s.metal, {0.0f, -0.11f, 0.5f}, 12);  // front ring
  for (float z : {-0.2f, 0.2f}) Tube(b, 0.06f, 0.06f, 0.03f, s.accent, {0.0f, -0.11f, z}, 12);
  Box(b, {0.035f, 0.11f, 0.045f}, s.metal, {0.0f, -0.2f, -0.05f}, {-12.0f, 0.0f, 0.0f});  // grip
  Box(b, {0.035f, 0.1f, 0.045f}, s.metal, {0.0f, -0.2f, 0.25f});                          // fore-grip
  Box(b, {0.07f, 0.05f, 0.22f}, kBlack, {0.0f, -0.17f, -0.3f});                           // shoulder pad
  // Optical sight on top, the sight line through its lens.
  // Open reflex sight on a post: a frame round the sight line with the dot in it.
  Box(b, {0.02f, 0.04f, 0.03f}, kBlack, {0.0f, -0.045f, 0.05f});
  // The post before it rises from inside the tube to y = -0.025, where it nearly meets the lower
  // bar of this frame.
  SightWindow(b, 0.06f, 0.05f, 0.04f, 0.006f, kBlack);
  g.sight = {0.0f, 0.0f, 0.07f};
  Box(b, {0.004f, 0.004f, 0.003f}, kRed, g.sight);
  // The loaded rocket's warhead sticks out of the front.
  MeshData& head = g.magazine;
  Tube(head, 0.05f, 0.045f, 0.12f, Color(0.32f, 0.36f, 0.2f, 1.0f), Vector3::zero(), 12);
  head.Append(MeshKit::Cone(0.045f, 0.12f, 12, Color(0.2f, 0.22f, 0.14f, 1.0f)),
              Matrix4x4::TRS({0.0f, 0.0f, 0.12f}, Quaternion::Euler(90, 0, 0), Vector3::one()));
  // Exactly the front end of the tube, -0.45 + 1.0. The warhead and its cone add 0.24, which puts
  // the tip at 0.79, just behind the muzzle point.
  g.magazineAt = {0.0f, -0.11f, 0.55f};
  g.muzzle = {0.0f, -0.11f, 0.8f};
  g.grip = {0.0f, -0.2f, -0.06f};
  g.support = {0.0f, -0.19f, 0.25f};
  g.length = 1.1f;
  return g;
}

}  // namespace

// A kind outside the switch gives a default GunModel with no parts. Flatten also runs on meshes
// left empty, such as a pistol's magazine or a launcher's mover, so it has to accept them.
GunModel BuildGun(const GunStyle& style) {
  GunModel g;
  switch (style.kind) {
    case GunKind::Pistol: g = Pistol(style); break;
    case GunKind::Rifle: g = Rifle(style); break;
    case GunKind::Pump: g = Pump(style); break;
    case GunKind::Smg: g = Smg(style); break;
    case GunKind::Launcher: g = Launcher(style); break;
  }
  g.body.Flatten();
  g.mover.Flatten();
  g.magazine.Flatten();
  return g;
}

// The hand is modelled at the origin and `elbow` is relative to it. The point must not be the
// origin itself: wrist and elbow would coincide, leaving the forearm no length and the cuff no
// direction. `right` mirrors the fingers and thumb in x and picks the sleeve shade.
MeshData Arm(const Vector3& elbow, bool right) {
  const Color sleeve = right ? Color(0.36f, 0.38f, 0.22f, 1.0f) : Color(0.33f, 0.35f, 0.2f, 1.0f);
  const Color glove{0.16f, 0.13f, 0.1f, 1.0f};
  const Color cuff{0.75f, 0.42f, 0.12f, 1.0f};
  MeshData m;
  // A fifth of the way to the elbow: for (0, -0.2, -0.4) the wrist is at (0, -0.04, -0.08), inside
  // the sleeve's hand end.
  const Vector3 wrist = elbow * 0.2f;
  m.Append(content::animals::Limb(wrist, elbow, 0.032f, 0.05f, sleeve, 8));
  // The cuff is 0.004 wider in radius than the sleeve at the wrist, so it shows as a band over it.
  m.Append(content::animals::Limb(wrist, wrist + (elbow - wrist).normalized() * 0.025f, 0.036f, 0.036f, cuff, 8));
  m.Append(content::animals::Blob(Vector3::zero(), {0.034f, 0.045f, 0.05f}, glove, 1));
  // Fingers wrapped round the grip, a thumb over it.
  m.Append(content::animals::Blob({right ? -0.02f : 0.02f, -0.01f, 0.025f}, {0.02f, 0.035f, 0.02f}, glove, 0));
  m.Append(content::animals::Blob({right ? 0.018f : -0.018f, 0.03f, 0.02f}, {0.012f, 0.012f, 0.03f}, glove, 0));
  m.Flatten();
  return m;
}

MeshData BulletMesh() {
  MeshData m;
  // The pieces join end to end along +z: rim from -0.112, case from -0.1, bullet from 0.04 and tip
  // from 0.1 to 0.16. Changing one length means shifting those ahead of it.
  Tube(m, 0.03f, 0.03f, 0.14f, kBrass, {0.0f, 0.0f, -0.1f}, 10);
  Tube(m, 0.026f, 0.03f, 0.012f, kBrass * 0.8f, {0.0f, 0.0f, -0.112f}, 10);
  Tube(m, 0.03f, 0.022f, 0.06f, Color(0.72f, 0.38f, 0.2f, 1.0f), {0.0f, 0.0f, 0.04f}, 10);
  m.Append(MeshKit::Cone(0.022f, 0.06f, 10, Color(0.72f, 0.38f, 0.2f, 1.0f)),
           Matrix4x4::TRS({0.0f, 0.0f, 0.1f}, Quaternion::Euler(90, 0, 0), Vector3::one()));
  m.Flatten();
  return m;
}

MeshData RocketMesh() {
  MeshData m;
  const Color body{0.3f, 0.34f, 0.2f, 1.0f};
  Tube(m, 0.04f, 0.04f, 0.5f, body, {0.0f, 0.0f, -0.3f}, 10);
  // Widens from the body's 0.04 to 0.055, the base radius of the nose cone that starts where this
  // ends, at z = 0.3.
  Tube(m, 0.04f, 0.055f, 0.1f, body * 0.8f, {0.0f, 0.0f, 0.2f}, 10);
  m.Append(MeshKit::Cone(0.055f, 0.16f, 10, Color(0.18f, 0.2f, 0.12f, 1.0f)),
           Matrix4x4::TRS({0.0f, 0.0f, 0.3f}, Quaternion::Euler(90, 0, 0), Vector3::one()));
  for (int i = 0; i < 4; ++i) {
    // The fin is first moved 0.07 out from the axis, then turned about it, giving fins at 45, 135,
    // 225 and 315 degrees. In the opposite order all four would sit on the same side. Each spans
    // 0.01 to 0.13 from the axis, so its root is hidden in the body.
    m.Append(MeshKit::Box({0.004f, 0.12f, 0.1f}, Color(0.5f, 0.5f, 0.45f, 1.0f)),
             Matrix4x4::TRS({0.0f, 0.0f, -0.26f}, Quaternion::Euler(0, 0, 45.0f + 90.0f * i), Vector3::one()) *
                 Matrix4x4::Translate({0.0f, 0.07f, 0.0f}));
  }
  m.Flatten();
  return m;
}

}  // namespace content::weapons
