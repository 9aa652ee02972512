#pragma once
#include <array>

#include "content/scenes/SceneKit.h"
#include "engine/core/GameObject.h"

namespace content {

struct WeatherObjects {
  engine::GameObject* rain = nullptr;
  engine::GameObject* snow = nullptr;
  engine::GameObject* sand = nullptr;
  engine::GameObject* rainLight = nullptr;  // lit during a lightning flash
};

// Rain, snow and blowing sand as children of the view rig, so they fall around whatever the
// player looks at; each starts hidden until the level picks its weather.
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
