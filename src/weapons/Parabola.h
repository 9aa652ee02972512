#pragma once
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
}

// The dashed aiming arc in front of the rocket launcher, drawn anew at every render.
class Parabola final : public engine::MonoBehaviour {
 public:
  void OnRenderObject() override;
  void Reflect(engine::Reflector& r) override;

  // Fills `m_List` with the arc's points from the object's position and forward direction.
  void BuildPoints();

  float gravity = 0.13f;
  float maxLength = 50;
  float length = 0;
  std::vector<engine::Vector3> m_List;

 private:
  void CreateLineMaterial();
  std::shared_ptr<engine::Material> m_LineMat;
};
