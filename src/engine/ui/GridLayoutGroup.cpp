/*
 * Computes a grid's size needs and places its children in equal cells.
 * CalculateLayoutInputHorizontal collects the children that the later steps reuse, so it has to
 * run first. The vertical input can depend on the group's actual width, so that width must be set
 * in between. Of the two set passes, the horizontal one only sizes the children, and the vertical
 * one positions them on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Division rounded up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows. No children give 0, and
// a divisor of 0 or less also gives 0 instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("startCorner", startCorner);
  r.Field("startAxis", startAxis);
  r.Field("cellSize", cellSize);
  r.Field("spacing", spacing);
  r.Field("constraint", constraint);
  r.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  CollectChildren();
  const int n = static_cast<int>(children_.size());
  const int count = std::max(1, constraintCount);
  int minColumns = 1, preferredColumns = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = count;
      break;
    case Constraint::FixedRowCount:
      minColumns = preferredColumns = std::max(1, CeilDiv(n, count));
      break;
    case Constraint::Flexible:
      minColumns = 1;
      // The preferred shape is close to a square: 10 children give ceil(3.16) = 4 columns. The
      // minimum stays at one column, so a parent may squeeze the grid down to that.
      preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
      break;
  }
  // Each column counts a cell and a gap, then the gap after the last one is taken off: 3 columns
  // of 100 with spacing 10 need 330 - 10 = 320 plus padding.
  auto width = [&](int columns) {
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) -
           spacing.x;
  };
  // The negative flexible size means the grid has no opinion about extra room.
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(children_.size());
  const int count = std::max(1, constraintCount);
  int rows = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      rows = CeilDiv(n, count);
      break;
    case Constraint::FixedRowCount:
      rows = count;
      break;
    case Constraint::Flexible: {
      // Flexible rows follow from the columns that fit the current width, so a stale width would
      // give a wrong height.
      const RectTransform* rt = rectTransform();
      const float width = rt ? rt->rect().width : 0.0f;
      // Adding one spacing makes up for the last column having no gap: 320 wide with cells of 100
      // and spacing 10 gives 330 / 110 = 3. The 0.001 keeps a rounding error from turning such an
      // exact fit into 2.
      const int columns =
          std::max(1, static_cast<int>(
                          std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                     (cellSize.x + spacing.x))));
      rows = CeilDiv(n, columns);
      break;
    }
  }
  const float h = static_cast<float>(padding.vertical()) +
                  (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(children_.size());
  if (axis == 0) {
    // Sizes first; positions once both axes are known.
    for (RectTransform* child : children_) {
      child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  const RectTransform* rt = rectTransform();
  // An empty grid must stop here, because the clamps below need an upper bound of at least 1.
  if (!rt || n == 0) return;
  const Rect r = rt->rect();
  const int count = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    cellsY = std::max(1, CeilDiv(n, cellsX));
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    cellsX = std::max(1, CeilDiv(n, cellsY));
  } else {
    cellsX = std::max(1, static_cast<int>(std::floor(
                             (r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                             (cellSize.x + spacing.x))));
    cellsY = std::max(
        1,
        static_cast<int>(std::floor((r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                    (cellSize.y + spacing.y))));
  }
  // The corner's value splits into right (remainder) and lower (quotient): LowerLeft is 2, so
  // cornerX is 0 and cornerY is 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only cells in use count towards the aligned block: 3 children with room for 5 columns make
    // it 3 wide, not 5.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
  }
  const Vector2 required((cellSize.x + spacing.x) * static_cast<float>(actualX) - spacing.x,
                         (cellSize.y + spacing.y) * static_cast<float>(actualY) - spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per row, child 4 lands at x = 1, y = 1.
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Starting from the right or the bottom mirrors the index within the used block, so child 0
    // gets the last column or row.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children_[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                      cellSize.x);
    SetChildAlongAxis(children_[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                      cellSize.y);
  }
}

}  // namespace engine
