#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Text.h"

// The amount of idle income waiting, on the hub's button that opens it.
class OnlineRevenueBadge final : public engine::MonoBehaviour {
 public:
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::Text> text;
};
