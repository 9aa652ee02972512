/*
 * Translates between colours and HTML colour text. Parsing branches on the first character: '#'
 * leads to hex digits, anything else to a search of a fixed name table. Both routes build a
 * Color32 and widen it with ToColor, and the output is assigned only on success. Formatting goes
 * through Color32 first, so components are clamped to [0, 1] and rounded to steps of 1/255.
 */
#include "engine/math/ColorUtility.h"

#include "engine/math/Color32.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Returns 0 to 15, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only a is lower-cased, so b must already be lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// Names must be stored in lower case for the lookup to match them. These are the HTML values, so
// "green" gives g = 128/255, unlike Color::green().
constexpr std::array<NamedColor, 23> kNamed = {{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

std::string Hex(const Color32& c, bool withAlpha) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint8_t channels[4] = {c.r, c.g, c.b, c.a};
  std::string out;
  for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
    // The high four bits come first: 165 is written as A, then 5.
    out += kDigits[channels[i] >> 4];
    out += kDigits[channels[i] & 15];
  }
  return out;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const NamedColor& n : kNamed) {
      if (EqualsIgnoreCase(text, n.name)) {
        // Each cast keeps only the low byte: 0xFFA500 splits into 255, 165 and 0.
        color = Color32(static_cast<std::uint8_t>(n.rgb >> 16), static_cast<std::uint8_t>(n.rgb >> 8),
                        static_cast<std::uint8_t>(n.rgb), 255)
                    .ToColor();
        return true;
      }
    }
    return false;
  }
  const std::string_view digits = text.substr(1);
  std::array<int, 8> d{};
  // Stops at eight digits to stay inside d; longer text is rejected by the length switch below.
  for (std::size_t i = 0; i < digits.size() && i < d.size(); ++i) {
    d[i] = HexDigit(digits[i]);
    if (d[i] < 0) return false;
  }
  // Alpha starts at 255, so the forms without alpha digits are opaque.
  std::uint8_t c[4] = {0, 0, 0, 255};
  switch (digits.size()) {
    case 3:
    case 4:  // one digit per channel, doubled: #F80 == #FF8800
      for (std::size_t i = 0; i < digits.size(); ++i) c[i] = static_cast<std::uint8_t>(d[i] * 17);
      break;
    case 6:
    case 8:
      for (std::size_t i = 0; i < digits.size() / 2; ++i)
        c[i] = static_cast<std::uint8_t>(d[2 * i] * 16 + d[2 * i + 1]);
      break;
    default:
      return false;
  }
  color = Color32(c[0], c[1], c[2], c[3]).ToColor();
  return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) { return Hex(Color32(color), false); }

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) { return Hex(Color32(color), true); }

}  // namespace engine
