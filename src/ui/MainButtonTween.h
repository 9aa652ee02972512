#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

// The bottom bar's highlight: every button gets a fifth of the bar's width, and a press marks
// the pressed button (see LayoutElementTween).
class MainButtonTween final : public engine::MonoBehaviour {
 public:
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  // What a click on `item` does.
  void Select(engine::GameObject* item);

  std::vector<engine::Handle<engine::GameObject>> items;
  float time = 1.3f;
  engine::Vector2 oldSize;
  float speed = 4;
};
