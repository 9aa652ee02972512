#pragma once
#include <array>

#include "engine/math/Vector2.h"

// A 2×2 matrix [[a, b], [c, d]] kept in row order.
class Matrix2x2 final {
 public:
  Matrix2x2(float a, float b, float c, float d) : elments{a, b, c, d} {}

  [[nodiscard]] float operator[](int index) const { return elments.at(static_cast<size_t>(index)); }
  // Row and column count from 1.
  [[nodiscard]] float operator()(int row, int column) const {
    return elments.at(static_cast<size_t>((row - 1) * 2 + (column - 1)));
  }
  [[nodiscard]] engine::Vector2 operator*(const engine::Vector2& v) const {
    return {(*this)(1, 1) * v.x + (*this)(1, 2) * v.y, (*this)(2, 1) * v.x + (*this)(2, 2) * v.y};
  }

  std::array<float, 4> elments;
};
