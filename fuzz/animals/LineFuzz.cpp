// Equation texts are built by the animal controllers, but the parser must still turn any text
// into a line or an error, and the intersection code must take any line it accepts.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "animals/Line.h"
#include "animals/MyTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Two equations separated by a line break, so intersections of parsed lines are reached too.
  const size_t cut = text.find('\n');
  const std::string_view first = text.substr(0, cut);
  const std::string_view second = cut == std::string_view::npos ? std::string_view("y=1x+0") : text.substr(cut + 1);
  std::string error;
  const auto a = Line::TryParse(first, &error);
  const auto b = Line::TryParse(second, &error);
  try {
    const Line thrown(first);
    if (!a) __builtin_trap();  // the two entry points must agree
  } catch (const std::invalid_argument&) {
    if (a) __builtin_trap();
  }
  if (!a || !b) return 0;
  (void)a->ToString();
  engine::Vector2 point, anyway;
  (void)MyTools::LineJoin(*a, *b, point, anyway);
  (void)MyTools::PointLineLength(*a, {1.5f, -2.0f});
  (void)MyTools::PointLineSymmetry(*b, {-3.0f, 4.0f});
  return 0;
}
