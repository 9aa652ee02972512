#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The default number format of text shown to the player and written to logs, independent of the
// C locale: integers plainly; floats with up to 7 significant digits (15 for double), no trailing
// zeros, '.' as the decimal point, exponent form "1E-05" / "1E+07" outside [1e-4, 1e7) for float
// (1e15 for double). -0 prints as "0"; non-finite values as "NaN", "Infinity", "-Infinity".
[[nodiscard]] std::string FormatNumber(double value);
[[nodiscard]] std::string FormatNumber(float value);
[[nodiscard]] std::string FormatNumber(long long value);
[[nodiscard]] std::string FormatNumber(unsigned long long value);
template <std::integral T>
requires(!std::same_as<T, bool>) [[nodiscard]] std::string FormatNumber(T value) {
  if constexpr (std::is_signed_v<T>) {
    return FormatNumber(static_cast<long long>(value));
  } else {
    return FormatNumber(static_cast<unsigned long long>(value));
  }
}

// Locale-independent parsing. The whole text must be one number; spaces, tabs and line breaks
// around it are allowed; a leading '+' is allowed. Out of range (overflow) is false; a float too
// small to represent becomes 0. "NaN", "Infinity" and "-Infinity" parse. On false, out is untouched.
[[nodiscard]] bool TryParseFloat(std::string_view text, float& out);
[[nodiscard]] bool TryParseDouble(std::string_view text, double& out);
[[nodiscard]] bool TryParseInt(std::string_view text, int& out);
[[nodiscard]] bool TryParseInt64(std::string_view text, std::int64_t& out);

}  // namespace engine
