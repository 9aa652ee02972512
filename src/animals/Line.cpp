/*
 * Turns an equation text into a Line and prints one back for diagnostics. TryParse strips
 * whitespace, reads the part between "=" and the first bracket into k and b, then reads the
 * interval into the x or y bounds and sets the shape flags. The throwing constructor runs the same
 * parse and copies its result. A malformed text yields no Line, and the reason travels through the
 * Fail helper.
 */
#include "animals/Line.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/math/NumberFormat.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Returns false so that a caller can report and fail in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool Number(std::string_view text, float& out, std::string* error) {
  if (!engine::TryParseFloat(text, out)) return Fail(error, "not a number: \"" + std::string(text) + "\"");
  return true;
}

}  // namespace

Line::Line(std::string_view equationstr) {
  std::string error;
  std::optional<Line> parsed = TryParse(equationstr, &error);
  // The failing paths of TryParse fill `error` before returning, so the exception carries a
  // reason.
  if (!parsed) throw std::invalid_argument(error);
  *this = *parsed;
}

std::optional<Line> Line::TryParse(std::string_view equationstr, std::string* error) {
  std::string s;
  s.reserve(equationstr.size());
  for (char c : equationstr) {
    // The positions below index this stripped copy, not the input, and the error messages quote it
    // too.
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s.push_back(c);
  }
  Line line;
  const bool hasX = s.find('x') != std::string::npos;
  const bool hasY = s.find('y') != std::string::npos;
  // A text with neither letter, the empty one included, is accepted and gives the default line:
  // numbers 0, flags false.
  if (!hasX && !hasY) return line;

  const size_t eq = s.find('=');
  if (eq == std::string::npos) {
    Fail(error, "no \"=\" in \"" + s + "\"");
    return std::nullopt;
  }
  const size_t open = s.find_first_of("([", eq);
  const size_t equationEnd = open == std::string::npos ? s.size() : open;

  // In "y=2x+-3[1,4)" the "=" is at 1, "x" at 3, "+" at 4 and "[" at 7, so k is read from "2" and
  // b from "-3". The "+" is required even before a negative b.
  if (hasX && hasY) {
    const size_t xAt = s.find('x', eq);
    if (xAt == std::string::npos || xAt > equationEnd) {
      Fail(error, "no slope in \"" + s + "\"");
      return std::nullopt;
    }
    const size_t plus = s.find('+', xAt);
    if (plus == std::string::npos || plus > equationEnd) {
      Fail(error, "no \"+\" in \"" + s + "\"");
      return std::nullopt;
    }
    if (!Number(std::string_view(s).substr(eq + 1, xAt - eq - 1), line.k, error) ||
        !Number(std::string_view(s).substr(plus + 1, equationEnd - plus - 1), line.b, error)) {
      return std::nullopt;
    }
  } else {
    // With one letter, "y=3" keeps k at 0 and puts 3 in b, while "x=3" is vertical and b is its x
    // position.
    if (!Number(std::string_view(s).substr(eq + 1, equationEnd - eq - 1), line.b, error)) return std::nullopt;
    if (hasX) {
      line.isVertical = true;
      // Equal infinite slopes let MyTools::LineJoin see two vertical lines as parallel even when
      // their b differs.
      line.k = kInf;
    }
  }

  // An end that is never read stays infinite, so interval tests accept any finite value on that
  // side.
  float lo = -kInf, hi = kInf;
  bool loClosed = false, hiClosed = false;
  if (open == std::string::npos) {
    line.stright_line = true;
  } else {
    const size_t comma = s.find(',', open);
    const size_t close = comma == std::string::npos ? std::string::npos : s.find_first_of(")]", comma);
    if (comma == std::string::npos || close == std::string::npos) {
      Fail(error, "unclosed interval in \"" + s + "\"");
      return std::nullopt;
    }
    if (close + 1 != s.size()) {
      Fail(error, "text after the interval in \"" + s + "\"");
      return std::nullopt;
    }
    loClosed = s[open] == '[';
    hiClosed = s[close] == ']';
    const std::string_view loText = std::string_view(s).substr(open + 1, comma - open - 1);
    const std::string_view hiText = std::string_view(s).substr(comma + 1, close - comma - 1);
    // Open ends alone may be infinite; a closed end takes a plain number.
    const bool loInfinite = !loClosed && loText == "-*";
    const bool hiInfinite = !hiClosed && hiText == "*";
    if (!loInfinite && !Number(loText, lo, error)) return std::nullopt;
    if (!hiInfinite && !Number(hiText, hi, error)) return std::nullopt;
    // One infinite end makes a ray, two make a straight line, and two finite ends leave both flags
    // false, which means a segment.
    if (!loClosed && !hiClosed) {
      line.stright_line = loInfinite && hiInfinite;
      line.ray = loInfinite != hiInfinite;
    } else if (!loClosed) {
      line.ray = loInfinite;
    } else if (!hiClosed) {
      line.ray = hiInfinite;
    }
  }
  if (line.isVertical) {
    line.y1 = lo, line.y2 = hi, line.y1equal = loClosed, line.y2equal = hiClosed;
  } else {
    line.x1 = lo, line.x2 = hi, line.x1equal = loClosed, line.x2equal = hiClosed;
  }
  return line;
}

std::string Line::ToString() const {
  using engine::FormatNumber;
  std::string text;
  if (isVertical) {
    text = "x = " + FormatNumber(b);
  } else if (k == 0) {
    text = "y = " + FormatNumber(b);
  } else {
    text = "y = " + FormatNumber(k) + "x +" + FormatNumber(b);
  }
  const float lo = isVertical ? y1 : x1;
  const float hi = isVertical ? y2 : x2;
  const bool loClosed = isVertical ? y1equal : x1equal;
  const bool hiClosed = isVertical ? y2equal : x2equal;
  const std::string openText = loClosed ? "   [" : "   (";
  const std::string closeText = hiClosed ? "]" : ")";
  if (!isVertical && !stright_line && (std::isinf(lo) || std::isinf(hi))) {
    if (std::isinf(lo) && std::isinf(hi)) return text + "   (-* , *)";
    if (std::isinf(lo)) return text + "   (-* , " + FormatNumber(hi) + closeText;
    return text + openText + FormatNumber(lo) + " , *)";
  }
  return text + openText + FormatNumber(lo) + " , " + FormatNumber(hi) + closeText;
}
