#pragma once
#include "engine/core/MonoBehaviour.h"

// Keeps the cross-promotion progress file: a default one when there is none, and the record
// written again whenever the app is paused, resumed or closed.
class CrossSaveManager final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void Save();
};
