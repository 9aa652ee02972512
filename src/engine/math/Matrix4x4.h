#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row], so m can be handed to
// glUniformMatrix4fv without transposing. Points are column vectors: M * v.
struct Matrix4x4 final {
  float m[16] = {};

  // All zero.
  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  [[nodiscard]] static constexpr Matrix4x4 identity() {
    return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  }
  [[nodiscard]] static constexpr Matrix4x4 zero() { return {}; }

  [[nodiscard]] constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  [[nodiscard]] constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  // Column-major index 0..15.
  [[nodiscard]] constexpr float operator[](int index) const { return m[index]; }
  [[nodiscard]] constexpr float& operator[](int index) { return m[index]; }

  [[nodiscard]] Vector4 GetColumn(int col) const;
  [[nodiscard]] Vector4 GetRow(int row) const;
  void SetColumn(int col, const Vector4& v);
  void SetRow(int row, const Vector4& v);
  [[nodiscard]] Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Full projective transform: divides by w.
  [[nodiscard]] Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform (ignores the bottom row), the fast path for TRS matrices.
  [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Rotation and scale only, no translation.
  [[nodiscard]] Vector3 MultiplyVector(const Vector3& v) const;

  // General inverse; the zero matrix when this one is singular.
  [[nodiscard]] Matrix4x4 inverse() const;
  [[nodiscard]] Matrix4x4 transpose() const;
  [[nodiscard]] float determinant() const;
  [[nodiscard]] bool isIdentity() const;
  // Rotation part of a TRS matrix (scale removed).
  [[nodiscard]] Quaternion rotation() const;
  // Column lengths of the upper 3x3, signed by the determinant on x.
  [[nodiscard]] Vector3 lossyScale() const;

  // Translate * Rotate * Scale.
  [[nodiscard]] static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  void SetTRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    *this = TRS(pos, rot, scale);
  }
  [[nodiscard]] static Matrix4x4 Translate(const Vector3& v);
  [[nodiscard]] static Matrix4x4 Rotate(const Quaternion& q);
  [[nodiscard]] static Matrix4x4 Scale(const Vector3& v);
  // OpenGL clip convention (z in [-w, w]) for a view space looking along -z, as the engine's
  // Matrix4x4.Perspective; a camera's view matrix flips z to get there.
  [[nodiscard]] static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  [[nodiscard]] static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                       float zFar);
  // Places an object at from looking at to: TRS(from, LookRotation(to - from, up), one). Not a view matrix.
  [[nodiscard]] static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
};

[[nodiscard]] Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
[[nodiscard]] Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact element-wise comparison.
[[nodiscard]] bool operator==(const Matrix4x4& a, const Matrix4x4& b);
[[nodiscard]] inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
