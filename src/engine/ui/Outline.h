#pragma once
#include "engine/ui/Shadow.h"

namespace engine {

// A shadow in four directions (±x, ±y), for an outline around text or icons.
class Outline final : public Shadow {
 public:
  Outline() { effectDistance = Vector2(1.0f, -1.0f); }
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace engine
