#pragma once
#include <optional>
#include <string>
#include <string_view>

// A straight line, ray or segment of the ground plane, y = k·x + b (or x = b when vertical),
// made from an equation text such as "y=2x+-3[1,4)". Non-vertical lines are bounded by their
// x-interval, vertical ones by their y-interval.
class Line final {
 public:
  // Throws std::invalid_argument when the text is malformed.
  explicit Line(std::string_view equationstr);
  // The same parse without throwing: empty, and `error` says why, for a malformed text.
  [[nodiscard]] static std::optional<Line> TryParse(std::string_view equationstr, std::string* error = nullptr);

  // For diagnostics; not meant to be parsed back.
  [[nodiscard]] std::string ToString() const;

  bool stright_line = false;
  bool ray = false;
  bool isVertical = false;
  float x1 = 0;
  float x2 = 0;
  bool x1equal = false;
  bool x2equal = false;
  float y1 = 0;
  float y2 = 0;
  bool y1equal = false;
  bool y2equal = false;
  float k = 0;
  float b = 0;

 private:
  Line() = default;
};
