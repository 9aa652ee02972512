#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class PosedMeshRenderer;
class Transform;
}  // namespace engine

namespace content::animals {

// Poses an animal's parts from its animator every frame: the state being played, its normalised
// time and, during a transition, the blend towards the next state. So every trigger the
// controllers set shows: walk and run cycles, idle grazing, the lunge, the flinch, the fall.
class AnimalPoseDriver final : public engine::MonoBehaviour {
 public:
  enum class Plan { Quadruped = 0, Bird = 1 };

  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  // Poses the model now, as the frame would (the contact sheet and tests call it).
  void Apply();

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::PosedMeshRenderer> model;
  // Follows the head part, so a head shot aims where the head is drawn.
  engine::Handle<engine::Transform> headCollider;
  engine::Vector3 headColliderOffset;
  Plan plan = Plan::Quadruped;
  // Part indices (-1: none). Legs: front left, front right, back left, back right.
  int body = -1;
  int neck = -1;
  int head = -1;
  int tail = -1;
  std::vector<int> upperLegs;
  std::vector<int> lowerLegs;
  // Birds: left then right.
  std::vector<int> innerWings;
  std::vector<int> outerWings;
  // Elephants: the trunk's segments from the head outwards.
  std::vector<int> trunk;
  // Rest pose of every part, as built.
  std::vector<engine::Vector3> restPositions;
  std::vector<engine::Quaternion> restRotations;
  // Motion: leg swing and knee bend in degrees, the height of the body pivot, the half width
  // of the body (how far it drops when it falls on its side), its length (the lunge).
  float stride = 25.0f;
  float knee = 35.0f;
  float hipHeight = 1.0f;
  float halfWidth = 0.3f;
  float bodyLength = 1.0f;
  // Heavy animals bob less and tuck their heads less.
  float heaviness = 0.0f;
  // How far the head goes down while standing: grazers to the grass, hunters only a sniff.
  float graze = 45.0f;
  // Birds sitting on the ground lie this high.
  float restHeight = 0.0f;
};

}  // namespace content::animals
