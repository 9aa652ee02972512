#pragma once
#include <array>

#include "content/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace content {

// Keeps the weather over the view: each frame it takes the view rig's position and heading (not
// its pitch or roll, so rain keeps falling straight down). The weather is not a child of the rig,
// whose first child must be the weapon.
class FollowView final : public engine::MonoBehaviour {
 public:
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::Transform> target;
  // A move longer than this in one frame is a cut (the view set down after the arrival): the
  // weather left behind is dropped and falls afresh around the new place.
  float jumpDistance = 25.0f;
};

struct WeatherObjects {
  engine::GameObject* anchor = nullptr;  // "Weather", following the view rig
  engine::GameObject* rain = nullptr;
  engine::GameObject* snow = nullptr;
  engine::GameObject* sand = nullptr;
  engine::GameObject* rainLight = nullptr;  // lit during a lightning flash
};

// Rain, snow and blowing sand around the view, so they fall wherever the player looks; each
// starts hidden until the level picks its weather.
WeatherObjects BuildWeather(engine::Transform* viewRig, const Biome& biome);

struct CloudObjects {
  engine::GameObject* field = nullptr;  // the box the clouds drift through
  std::array<engine::GameObject*, 3> templates{};
  engine::Vector3 box;  // extent of the field from its corner
  int count = 10;       // clouds alive at once
};

// The cloud field over the map and three inactive cloud templates (particle puffs).
CloudObjects BuildCloudField(const Biome& biome, SceneBuild& build);

}  // namespace content
