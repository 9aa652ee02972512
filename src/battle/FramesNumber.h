#pragma once
#include <functional>
#include <vector>

#include "engine/core/MonoBehaviour.h"

// The frame-rate monitor on the persistent root: once per second of real time it stores the
// frames of that second in a window of MaxIndex seconds, reports a low rate through DownQuality
// when no second of the window reached MinFrames, and feeds ShowFrames.
class FramesNumber final : public engine::MonoBehaviour {
 public:
  static constexpr int kTargetFrameRate = 60;

  void Awake() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Stores the frames since the previous sample (`frame` is the current frame number), updates
  // the figures and calls the two callbacks.
  void Sample(int frame);

  float AllFrames = 0;
  float Frames = 0;
  float MaxFrames = 0;
  std::vector<int> numberlist;
  int ListIndex = 0;
  int MaxIndex = 15;
  float LastSet = 0;
  int LastFrames = 0;
  int MinFrames = 40;
  std::function<void()> DownQuality;
  std::function<void()> ShowFrames;
  float num = 0;
};
