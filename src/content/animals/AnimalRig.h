#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/animals/ShapeKit.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

// What a body plan hands to the template builder: the part meshes in their own pivots and where
// the pivots sit. Metres, +z forward, +x right, y up; the origin is on the ground under the
// body's middle (ground animals) or at the body's centre (birds).
namespace content::animals {

struct Legs {
  float upper = 0.45f;       // length of the upper segment; the lower reaches the ground
  float thigh = 0.09f;       // radius at the top
  float shin = 0.04f;        // radius at the knee and below
  float foot = 0.05f;        // radius of the hoof or paw
  float footLength = 0.08f;  // paws reach forward, hooves are short
  engine::Color coat = engine::Color::white();
  engine::Color lowerCoat = engine::Color::white();
  engine::Color hoof = Rgb(40, 32, 28);
  bool paw = false;
};

struct Quadruped {
  std::string name;
  // Body pivot height, and the hip and shoulder joints relative to it (x: half the spread).
  float hip = 1.0f;
  engine::Vector3 shoulder{0.18f, -0.05f, 0.5f};
  engine::Vector3 haunch{0.18f, -0.05f, -0.5f};
  Legs front, back;
  engine::Vector3 neckBase{0, 0.1f, 0.6f};  // relative to the body pivot
  engine::Vector3 headAt{0, 0.4f, 0.3f};    // relative to the neck pivot
  engine::Vector3 tailBase{0, 0.1f, -0.7f};
  engine::MeshData body, neck, head, tail;
  // Optional extra segments hanging from the head (a trunk), each `trunkStep` below the last.
  std::vector<engine::MeshData> trunk;
  engine::Vector3 trunkAt;
  engine::Vector3 trunkStep{0, -0.5f, 0};
  // Hit volumes: the body capsule along z, the head sphere (centre relative to the head pivot).
  float bodyRadius = 0.3f;
  float bodyLength = 1.4f;
  float headRadius = 0.15f;
  engine::Vector3 headCentre{0, 0, 0.1f};
  // Motion.
  float stride = 25.0f;
  float knee = 35.0f;
  float heaviness = 0.0f;
  float graze = 45.0f;
  float walkCycle = 0.9f;  // seconds per stride at "walkspeed" 1
  float runCycle = 0.5f;
  // Height of the health bar's pivot.
  float barHeight = 2.0f;
  float barWidth = 1.0f;
  // Geometric controller tuning: agent speeds when walking and fleeing.
  float wanderSpeed = 3.0f;
  float fleeSpeed = 9.0f;
  bool notHaveAttackAni = false;
};

struct Bird {
  std::string name;
  engine::MeshData body, head, innerWing, outerWing, tail, leg;  // wings: the left ones, reaching along -x
  engine::Vector3 headAt{0, 0.05f, 0.2f};
  engine::Vector3 wingAt{-0.08f, 0.04f, 0.02f};  // left shoulder; the right one mirrors it
  engine::Vector3 wingTipAt{-0.35f, 0, 0};       // from the shoulder
  engine::Vector3 tailAt{0, 0, -0.2f};
  engine::Vector3 legAt{0.05f, -0.08f, 0};
  float bodyRadius = 0.15f;
  float headRadius = 0.07f;
  float flapCycle = 0.45f;
  float barHeight = 0.6f;
  float barWidth = 0.8f;
  float wanderSpeed = 10.0f;
  float fleeSpeed = 22.0f;
};

// The two leg segments of one side, hanging from their pivots.
void BuildLegMeshes(const Legs& legs, float totalLength, engine::MeshData& upper, engine::MeshData& lower);

// Eyes: two dark beads at ±x.
void AddEyes(engine::MeshData& head, const engine::Vector3& right, float radius, const engine::Color& color = Rgb(20, 16, 14));

// Builds the template objects; `rowId` is the enemy-table row, `cry` the index of its cry clip.
[[nodiscard]] std::unique_ptr<engine::GameObject> BuildGroundTemplate(Quadruped spec, int rowId, int cry);
[[nodiscard]] std::unique_ptr<engine::GameObject> BuildBirdTemplate(Bird spec, int rowId, int cry);

// The body plans: each returns its animals by table name.
[[nodiscard]] Quadruped DeerLike(const std::string& name);
[[nodiscard]] Quadruped CatLike(const std::string& name);
[[nodiscard]] Quadruped Bovid(const std::string& name);
[[nodiscard]] Quadruped Canid(const std::string& name);
[[nodiscard]] Quadruped Rabbit();
[[nodiscard]] Quadruped Elephant();
[[nodiscard]] Quadruped Bear();
[[nodiscard]] Quadruped BarrelBody(const std::string& name);
[[nodiscard]] Bird BirdPlan(const std::string& name);

}  // namespace content::animals
