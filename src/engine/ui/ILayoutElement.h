#pragma once

namespace engine {

// Sizes an element offers to the layout groups and size fitters above it, in canvas units.
// A negative value means "no opinion". When several components of one object answer, the highest
// layoutPriority wins, and among equals the largest value.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called bottom-up before the sizes of an axis are read (groups total up their children here).
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  [[nodiscard]] virtual float minWidth() const { return -1.0f; }
  [[nodiscard]] virtual float preferredWidth() const { return -1.0f; }
  [[nodiscard]] virtual float flexibleWidth() const { return -1.0f; }
  [[nodiscard]] virtual float minHeight() const { return -1.0f; }
  [[nodiscard]] virtual float preferredHeight() const { return -1.0f; }
  [[nodiscard]] virtual float flexibleHeight() const { return -1.0f; }
  [[nodiscard]] virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles during the layout pass: groups (their children) and fitters
// (their own). Horizontal first, then vertical, parents before children.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

}  // namespace engine
