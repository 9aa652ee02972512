#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

// The shop's amount label that hides itself when its animation ends.
class ShowAddMoney final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  // The animation's end: hide the label.
  void ShowEnd();

  engine::Handle<engine::GameObject> shop;
};
