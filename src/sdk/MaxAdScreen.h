#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
class Text;
class Image;
class Button;
}  // namespace engine

namespace Zelk {

// The ad layer's screen on the "MaxAds" canvas: drives the layer once a frame and shows what it
// says — the banner, the rectangle, and the full-screen card with its countdown and close button.
class MaxAdScreen final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  void Awake() override;
  void Update() override;

  // Brings the views in line with the layer (also right after the layer changes them).
  void Refresh();

  engine::Handle<engine::GameObject> banner;
  engine::Handle<engine::GameObject> mrec;
  engine::Handle<engine::GameObject> fullscreen;
  engine::Handle<engine::GameObject> card;
  engine::Handle<engine::GameObject> emblem;
  engine::Handle<engine::Text> countdownText;
  engine::Handle<engine::Text> statusText;
  engine::Handle<engine::Image> progress;
  engine::Handle<engine::Button> closeButton;
  // What is on screen, for the automation protocol.
  std::string adUnitId;
  std::string placement;
  bool rewarded = false;
  bool rewardEarned = false;
  bool canClose = false;
  int secondsLeft = 0;

 private:
  void Wire();
  bool wired_ = false;
};

}  // namespace Zelk
