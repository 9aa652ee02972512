/*
 * Turns numbers into locale-independent text and back on top of std::to_chars and std::from_chars.
 * Floating-point output takes its digits and exponent from scientific notation and lays them out
 * again in fixed or exponent form, while integers go straight to std::to_string. Parsing trims the
 * text, handles signs and the special words itself and leaves the digits to from_chars, writing
 * the result only on success. No state is kept between calls.
 */
#include "engine/math/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// "G" formatting with `precision` significant digits: shortest of fixed and exponent forms as the
// engine's number-to-text does, with '.' always and trailing zeros dropped.
template <class T>
std::string FormatGeneral(T value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also -0
  char buf[64];
  // Scientific form has one digit before the point, hence precision - 1 after it. Rounding is
  // finished here, so the exponent read below already includes a carry: the double
  // 0.9999999999999999 becomes 1.00000000000000e+00.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  // s is "[-]d[.ddd]e[+-]XX".
  const bool negative = s.front() == '-';
  const std::size_t ePos = s.find('e');
  std::string digits;
  for (char c : s.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars accepts a leading '-' but not a '+', so only the '+' is stepped over.
  std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // With precision 7, 1234.5 has digits "12345" and exponent 3, so four digits go before the
  // point; 0.05 has digit "5" and exponent -2, so one zero follows "0."; 1e7 has exponent 7 and
  // takes the exponent form.
  if (exponent > -5 && exponent < precision) {
    if (exponent >= 0) {
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        // Puts back integer places lost with the trailing zeros: 1500 arrives as "15" with
        // exponent 3 and needs two.
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += exponent < 0 ? "E-" : "E+";
  const int absExp = exponent < 0 ? -exponent : exponent;
  if (absExp < 10) out += '0';
  out += std::to_string(absExp);
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters of a only, so lower must already be in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// Decimal exponent of the first significant digit of a syntactically valid number ("0.05" -> -2),
// used to tell an underflow from an overflow when the value is out of range.
long long LeadingExponent(std::string_view s) {
  std::size_t i = 0;
  long long intDigits = 0;
  long long leadingFractionZeros = 0;
  bool seenNonZero = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (s[i] != '0') seenNonZero = true;
      if (!seenNonZero) ++leadingFractionZeros;
    }
  }
  long long exp = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      // Stops adding digits once exp reaches 1e9, so an absurdly long exponent cannot overflow;
      // its sign and rough size are enough.
      if (exp < 1000000000LL) exp = exp * 10 + (s[i] - '0');
    }
    if (negative) exp = -exp;
  }
  // "1234e-2" has four integer digits, so 3 - 2 = 1; "0.05" has none and one leading fraction
  // zero, so -2.
  const long long base = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
  return base + exp;
}

template <class T>
bool ParseReal(std::string_view text, T& out) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  if (EqualsIgnoreCase(s, "infinity")) {
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  if (EqualsIgnoreCase(s, "nan")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  // from_chars would also take "inf", "nan(...)" and a second sign; only plain decimals go on.
  if (!((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
  T value{};
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // Checked before the range error, because from_chars moves ptr past the whole number even then;
  // trailing text fails either way.
  if (res.ptr != s.data() + s.size()) return false;
  // The same error covers both directions and leaves value unset. For a float, "1e60" fails while
  // "1e-60" gives 0.
  if (res.ec == std::errc::result_out_of_range) {
    if (LeadingExponent(s) >= 0) return false;  // too large
    value = 0;                                  // too small: rounds to zero
  } else if (res.ec != std::errc()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // Without this, "+-5" would lose its plus and parse as -5.
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  T value{};
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  out = value;
  return true;
}

}  // namespace

std::string FormatNumber(double value) { return FormatGeneral(value, 15); }

std::string FormatNumber(float value) { return FormatGeneral(value, 7); }

std::string FormatNumber(long long value) { return std::to_string(value); }

std::string FormatNumber(unsigned long long value) { return std::to_string(value); }

bool TryParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }

bool TryParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

// The type of out sets the range: with a 32-bit int, 3000000000 fails here but parses in
// TryParseInt64.
bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }

bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }

}  // namespace engine
