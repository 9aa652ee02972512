#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// The health bar over an animal. Its object hangs under a pivot (a child of the animal) that
// turns to face the player's camera every frame.
class MyBloodUI final : public engine::MonoBehaviour {
 public:
  static constexpr int kLayer = 13;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Shows the bar with the given health fraction.
  void SetBlood(float ratio);
  // Shows the bar unless it is empty: a killed animal's bar stays hidden.
  void Open();
  void Close();
  // Turns the pivot towards the camera.
  void CalculateUI();

  [[nodiscard]] bool isShown() const;
  [[nodiscard]] float fill() const;

  // "SceneCamera", found at start.
  engine::Handle<engine::Transform> playerPos;
  engine::Handle<engine::Image> HealthBar;

 private:
  bool setUp_ = false;
};
