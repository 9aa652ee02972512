#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

// The stage page's "N Level To Next Scene" label, drifting left and right.
class ShowNextScene final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // The label for a profile that has completed `completeLevel` levels.
  [[nodiscard]] static std::string LabelFor(int completeLevel);
  void Refresh();

  engine::Handle<engine::Text> showtex;
  float addtime = 0;
  bool isadd = true;
  engine::Vector3 startv3;

 private:
  bool haveStart_ = false;
};
