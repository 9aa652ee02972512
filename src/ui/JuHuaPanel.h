#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

// The wait spinner: turns while shown and hides itself after 6 s at the latest.
class JuHuaPanel final : public engine::MonoBehaviour {
 public:
  static constexpr float kLongestWait = 6.0f;

  void OnEnable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void CloseMySelf();

  engine::Handle<engine::Image> JuHua;
  engine::Vector3 vector{0, 0, -2};

 private:
  engine::Routine HideLater();
  engine::Coroutine hide_;
};
