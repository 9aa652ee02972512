#pragma once

// A pooled object that must be put back in its starting state when the pool hands it out again.
class IReset {
 public:
  virtual ~IReset() = default;
  virtual void ResetStatus() = 0;
};
