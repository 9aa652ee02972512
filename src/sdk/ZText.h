#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/NumberFormat.h"

namespace Zelk {

// How the framework writes a value into a log line or a message: texts as they are, booleans as
// "True"/"False", numbers in the default number format.
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
template <class T>
requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) std::string ToText(T v) {
  return engine::FormatNumber(v);
}
template <class T>
requires std::is_enum_v<T> std::string ToText(T v) { return std::to_string(static_cast<long long>(v)); }

// The values joined with single spaces.
template <class... Args>
std::string JoinValues(const Args&... values) {
  std::string out;
  bool first = true;
  ((out += first ? "" : " ", out += ToText(values), first = false), ...);
  return out;
}

// A secret shown only by its first characters, so logs can tell keys apart without leaking them.
[[nodiscard]] std::string MaskSecret(std::string_view secret);

}  // namespace Zelk
