/*
 * Lets callers read an animal's state and request another, answered by a bool.
 */
#pragma once
#include "animals/AnimalState.h"

class IEnemyState {
 public:
  virtual ~IEnemyState() = default;
  [[nodiscard]] virtual AnimalState CurrentState() const = 0;
  virtual bool ChangeState(AnimalState state) = 0;
};
