/*
 * Implements matrix access, point transforms, inversion, decomposition and the usual transform and
 * projection builders. Storage is column-major: element (row, col) is m[col * 4 + row], with
 * translation in m[12] to m[14]. Vectors are columns on the right, so in a * b the matrix b acts
 * first. The builders write only some elements and count on a default-constructed Matrix4x4 being
 * all zeros. Rotations go through Quaternion, both when building and when decomposing.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine {

Vector4 Matrix4x4::GetColumn(int col) const {
  assert(col >= 0 && col < 4);
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
  assert(row >= 0 && row < 4);
  // Elements of one row lie four apart in the column-major array.
  return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
  assert(col >= 0 && col < 4);
  m[col * 4] = v.x, m[col * 4 + 1] = v.y, m[col * 4 + 2] = v.z, m[col * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  assert(row >= 0 && row < 4);
  m[row] = v.x, m[4 + row] = v.y, m[8 + row] = v.z, m[12 + row] = v.w;
}

// Divides by the resulting w, as projections need, so a point whose w becomes 0 has no finite
// result.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  const float inv = 1.0f / r.w;
  return {r.x * inv, r.y * inv, r.z * inv};
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is (0, 0, 0, 1), as in
// the matrices from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so directions and offsets are rotated and scaled but not
// moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c), in double; the
// determinant and the inverse are both built from them.
struct Minors {
  double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
  // Each top minor is paired with the bottom minor of the two remaining columns: s0 uses columns 0
  // and 1, c5 uses 2 and 3.
  [[nodiscard]] double determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

// a(row, col) should return double: the product of two floats is then exact, and only the
// subtraction can round.
template <class A>
Minors MinorsOf(A a) {
  Minors n;
  n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  return n;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  // Laplace expansion by 2x2 minors of the top two and bottom two rows, in double.
  auto a = [this](int r, int c) { return static_cast<double>(m[c * 4 + r]); };
  const Minors n = MinorsOf(a);
  // The names bind by position, so they must follow the order in which Minors declares its fields.
  const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = n;
  const double det = n.determinant();
  // There is no tolerance, because a small determinant need not mean a singular matrix: a uniform
  // scale of 0.001 has about 1e-9 and inverts well. Failure is reported as the zero matrix.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  const double k = 1.0 / det;
  Matrix4x4 r;
  // v is an entry of the adjugate; scaling by 1 / det happens in double, before narrowing to
  // float.
  auto set = [&r, k](int row, int col, double v) { r.m[col * 4 + row] = static_cast<float>(v * k); };
  set(0, 0, a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3);
  set(0, 1, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3);
  set(0, 2, a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3);
  set(0, 3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3);
  set(1, 0, -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1);
  set(1, 1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1);
  set(1, 2, -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1);
  set(1, 3, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1);
  set(2, 0, a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0);
  set(2, 1, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0);
  set(2, 2, a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0);
  set(2, 3, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0);
  set(3, 0, -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0);
  set(3, 1, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0);
  set(3, 2, -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0);
  set(3, 3, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
  return r;
}

float Matrix4x4::determinant() const {
  auto a = [this](int r, int c) { return static_cast<double>(m[c * 4 + r]); };
  // Narrowing can turn a tiny determinant into 0 although inverse(), which tests the double, still
  // succeeds: a scale of 1e-16 on three axes gives about 1e-48.
  return static_cast<float>(MinorsOf(a).determinant());
}

// The comparison is exact, so a product that misses identity by a rounding error returns false.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Column 0 is not read, so negating it leaves the rotation unchanged; lossyScale reports such a
// flip instead.
Quaternion Matrix4x4::rotation() const {
  // The orthonormalised basis of the forward and up columns; scale drops out.
  return Quaternion::LookRotation({m[8], m[9], m[10]}, {m[4], m[5], m[6]});
}

Vector3 Matrix4x4::lossyScale() const {
  const float sx = Vector3(m[0], m[1], m[2]).magnitude();
  const float sy = Vector3(m[4], m[5], m[6]).magnitude();
  const float sz = Vector3(m[8], m[9], m[10]).magnitude();
  // Lengths lose their signs, so a mirroring matrix gets its minus on x whichever axis was
  // flipped: TRS with scale (1, -2, 3) reads back as (-1, 2, 3).
  return {determinant() < 0.0f ? -sx : sx, sy, sz};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  // Gives Translate * Rotate * Scale without two full products, by scaling each rotation column
  // and then writing the position.
  const Matrix4x4 r = Rotate(rot);
  Matrix4x4 out;
  for (int i = 0; i < 3; ++i) {
    out.m[i] = r.m[i] * scale.x;
    out.m[4 + i] = r.m[4 + i] * scale.y;
    out.m[8 + i] = r.m[8 + i] * scale.z;
  }
  out.m[12] = pos.x, out.m[13] = pos.y, out.m[14] = pos.z, out.m[15] = 1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 out = identity();
  out.m[12] = v.x, out.m[13] = v.y, out.m[14] = v.z;
  return out;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
  // The formula below holds only for unit quaternions, hence the normalisation.
  const Quaternion q = Quaternion::Normalize(qIn);
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 out;
  // For 90 degrees about z, q.z = q.w = 0.7071, so zz = wz = 1 and the first column becomes (0, 1,
  // 0): x turns into y.
  out(0, 0) = 1.0f - (yy + zz), out(0, 1) = xy - wz, out(0, 2) = xz + wy;
  out(1, 0) = xy + wz, out(1, 1) = 1.0f - (xx + zz), out(1, 2) = yz - wx;
  out(2, 0) = xz - wy, out(2, 1) = yz + wx, out(2, 2) = 1.0f - (xx + yy);
  out(3, 3) = 1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 out;
  out(0, 0) = v.x, out(1, 1) = v.y, out(2, 2) = v.z, out(3, 3) = 1.0f;
  return out;
}

// The camera looks down -z and depth maps to [-1, 1]. With zNear 1 and zFar 3 the depth row is
// (-2, -3): z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1. aspect must be non-zero and the
// two planes must differ.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  const float cot = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  const float deltaZ = zNear - zFar;
  Matrix4x4 out;
  out(0, 0) = cot / aspect;
  out(1, 1) = cot;
  out(2, 2) = (zFar + zNear) / deltaZ;
  out(2, 3) = 2.0f * zNear * zFar / deltaZ;
  // Puts -z into w, so the later divide by w shrinks distant points.
  out(3, 2) = -1.0f;
  return out;
}

// Maps the box to [-1, 1] on each axis, with z = -zNear going to -1. For left 0 and right 10, x is
// scaled by 0.2 and shifted by -1. The bounds of each pair must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out;
  out(0, 0) = 2.0f / (right - left);
  out(1, 1) = 2.0f / (top - bottom);
  out(2, 2) = -2.0f / (zFar - zNear);
  out(0, 3) = -(right + left) / (right - left);
  out(1, 3) = -(top + bottom) / (top - bottom);
  out(2, 3) = -(zFar + zNear) / (zFar - zNear);
  out(3, 3) = 1.0f;
  return out;
}

// Places an object at from, facing to; this maps local to world space, so a view matrix needs its
// inverse.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 out;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      // Column col of the result is a applied to column col of b, which makes (a * b) * v equal a
      // * (b * v) up to rounding.
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
      out.m[col * 4 + row] = s;
    }
  return out;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact comparison without tolerance: 0 equals -0, and a matrix containing NaN is not equal even
// to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace engine
