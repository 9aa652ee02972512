// Rabbit: a round crouching body, strong folded hind legs, long upright ears, a white scut.
#include "content/animals/AnimalRig.h"

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {

Quadruped Rabbit() {
  const Color coat = Rgb(150, 122, 94), pale = Rgb(232, 224, 210);
  Quadruped q;
  q.name = "Rabbit";
  q.hip = 0.2f;
  TorsoShape t;
  t.length = 0.46f, t.rx = 0.12f, t.ry = 0.13f, t.rump = 1.25f, t.chest = 0.85f;
  q.body = Torso(t, Belly(coat, pale, -0.06f), 10, 9);
  q.shoulder = {0.05f, -0.06f, 0.14f};
  q.haunch = {0.08f, -0.04f, -0.12f};
  q.front.upper = 0.06f, q.front.thigh = 0.025f, q.front.shin = 0.016f, q.front.foot = 0.02f;
  q.front.footLength = 0.03f, q.front.paw = true, q.front.coat = coat, q.front.lowerCoat = coat, q.front.hoof = pale;
  // Big hind legs folded under: a thick thigh and a long foot.
  q.back.upper = 0.09f, q.back.thigh = 0.07f, q.back.shin = 0.025f, q.back.foot = 0.028f;
  q.back.footLength = 0.08f, q.back.paw = true, q.back.coat = coat, q.back.lowerCoat = coat, q.back.hoof = pale;
  q.neckBase = {0, 0.06f, 0.18f};
  q.headAt = {0, 0.06f, 0.05f};
  q.neck = Curve({{0, -0.01f, -0.02f}, {0, 0.06f, 0.05f}}, 0.07f, 0.06f, coat, 6);
  MeshData head;
  Add(head, Blob(Vector3(0, 0.02f, 0.03f), Vector3(0.06f, 0.06f, 0.075f), coat));
  Add(head, Blob(Vector3(0, -0.01f, 0.09f), Vector3(0.035f, 0.03f, 0.03f), pale, 0));
  Add(head, Blob(Vector3(0, 0.005f, 0.115f), Vector3(0.01f, 0.008f, 0.008f), Rgb(190, 120, 120), 0));
  AddEyes(head, Vector3(0.048f, 0.035f, 0.05f), 0.012f);
  // The long ears, pink inside, standing up and a little back.
  const Painter ear = [&](const Vector3& p, const Vector3& n) {
    return n.z > 0.3f && p.y > 0.08f ? Rgb(222, 170, 160) : coat;
  };
  // Broad ears, standing up and a little back and apart.
  Add(head, Tube({{Vector3(0.025f, 0.06f, 0.0f), 0.022f, 0.012f}, {Vector3(0.04f, 0.15f, -0.02f), 0.042f, 0.014f},
                  {Vector3(0.05f, 0.25f, -0.05f), 0.036f, 0.012f}, {Vector3(0.054f, 0.31f, -0.065f), 0.0f, 0.0f}},
                 6, ear),
      Vector3::zero(), Quaternion::identity(), Vector3::one(), true);
  q.head = head;
  q.tail = Blob(Vector3(0, 0.0f, -0.02f), Vector3(0.04f, 0.04f, 0.035f), pale, 0);
  q.tailBase = {0, 0.04f, -0.26f};
  q.bodyRadius = 0.12f, q.bodyLength = 0.5f, q.headRadius = 0.07f, q.headCentre = {0, 0.02f, 0.04f};
  q.stride = 30, q.knee = 20;
  q.barHeight = 0.75f, q.barWidth = 0.5f;
  q.walkCycle = 0.5f, q.runCycle = 0.28f;
  q.wanderSpeed = 2.0f, q.fleeSpeed = 10.0f;
  q.notHaveAttackAni = true;
  return q;
}

}  // namespace content::animals
