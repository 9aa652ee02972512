#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light. Directional lights shine along their transform's forward axis; point lights fall off
// to nothing at `range`. Spot lights are lit as point lights. The renderer uses the two
// brightest directional lights and the four point lights nearest to each camera.
class Light final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] static std::vector<Light*> GetLights(LightType type);

  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.84f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;
  int cullingMask = -1;
};

}  // namespace engine
