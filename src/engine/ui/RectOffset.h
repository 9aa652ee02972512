#pragma once

namespace engine {

// Padding inside a layout group's rectangle, in canvas units.
struct RectOffset final {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  [[nodiscard]] int horizontal() const { return left + right; }
  [[nodiscard]] int vertical() const { return top + bottom; }
};

}  // namespace engine
