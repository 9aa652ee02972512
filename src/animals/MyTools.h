#pragma once
#include <cstdint>
#include <vector>

#include "animals/Line.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

enum class LineJoinState : int32_t { not_join = 0, join = 1, stack = 2 };

enum class Dir : int32_t { run_away = 0, get_close = 1 };

// Plane geometry of the wandering animals. Plane points are (x, z) of the world; headings are
// degrees from +z towards +x, so heading h points along (sin h, cos h). Everything is float32.
class MyTools final {
 public:
  MyTools() = delete;

  // One wander step of length `ratio` from enemyPos: towards or away from the player, turning
  // the fraction `angleRange` of the way to a heading limited to ±`length` degrees.
  [[nodiscard]] static engine::Vector2 GetWanderPosition(Dir dir, int length, float ratio, float angleRange,
                                                         const engine::Vector2& playerPos,
                                                         const engine::Vector2& enemyPos,
                                                         const engine::Vector2& enemyDir);
  // The heading away from the player (towards it when `inverse`), limited to the window
  // anglenow ± angleRange.
  [[nodiscard]] static float GetMax(const engine::Vector2& enemyPos, const engine::Vector2& playerPos, float anglenow,
                                    float angleRange, bool inverse);
  // Into [0, 360).
  [[nodiscard]] static float ClampAngle(float angle);
  // Whether heading b lies in the half turn clockwise from a, ends included.
  [[nodiscard]] static bool AngleDown(float a, float b);
  // Bearing of a plane vector, atan2(x, y) in degrees, in [0, 360).
  [[nodiscard]] static float Bearing(const engine::Vector2& v);

  // Intersection of two lines with their intervals. `point` and `anywaypoint` get the meeting
  // point of the unbounded lines ((0, 0) for parallel ones).
  static LineJoinState LineJoin(const Line& a, const Line& b, engine::Vector2& point, engine::Vector2& anywaypoint);
  // Distance from the point to the unbounded line.
  [[nodiscard]] static float PointLineLength(const Line& a, const engine::Vector2& point);
  // Mirror image of the point in the unbounded line.
  [[nodiscard]] static engine::Vector2 PointLineSymmetry(const Line& a, const engine::Vector2& point);

  // The parabola y = a·x² + b through `point` (with y 0 there) whose slope there is k.
  // Throws std::invalid_argument ("不能为0") when point.x is 0.
  static void GetQuadraticEquation(float k, const engine::Vector2& point, float& a, float& b);
  // Approximate arc length of y = a·x² + b between its roots; 2·kx for a straight line.
  [[nodiscard]] static float GetEquationLength(float a, float b, float step, float kx);
  // Appends the points of a curved leg from playerPoint, leaving along nowDir, to targetPoint,
  // `mpf` points per unit of length, the target last. Throws std::invalid_argument
  // ("移动步长不能为0") when the two points are the same.
  static void AddPointByQuadradicEquation(const engine::Vector2& playerPoint, const engine::Vector2& nowDir,
                                          const engine::Vector2& targetPoint, int mpf,
                                          std::vector<engine::Vector2>& ToMovePoint);
  // Rotates `position` by rotateRadius and moves it by move + nowPointPosition.
  [[nodiscard]] static engine::Vector2 GetNewSpacePosition(const engine::Vector2& position, float rotateRadius,
                                                           const engine::Vector2& move,
                                                           const engine::Vector2& nowPointPosition);
  // Quadratic Bézier point in x and z, at a's height.
  [[nodiscard]] static engine::Vector3 BesselPoint(const engine::Vector3& a, const engine::Vector3& b,
                                                   const engine::Vector3& c, float t);
};
