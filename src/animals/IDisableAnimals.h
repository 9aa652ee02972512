#pragma once

class IDisableAnimals {
 public:
  virtual ~IDisableAnimals() = default;
  // Stops the controller and switches off its capsule and sphere colliders.
  virtual void DisableSelf() = 0;
};
