#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

// JSON on nlohmann-json for outside input: parsing never throws and says what was wrong; the
// getters take a default that is returned for a missing member or a member of another type.
// ordered_json keeps members in insertion order, for formats that fix the order.
class Json final {
 public:
  // Deeper documents are refused: printing or walking them would exhaust the stack.
  static constexpr int kMaxDepth = 512;

  [[nodiscard]] static Result<nlohmann::json> Parse(std::string_view text);
  [[nodiscard]] static Result<nlohmann::ordered_json> ParseOrdered(std::string_view text);
  // Invalid UTF-8 in strings is replaced (U+FFFD) instead of failing; indent < 0 is compact.
  [[nodiscard]] static std::string Dump(const nlohmann::json& value, int indent = -1);
  [[nodiscard]] static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);

  // Member `key` of an object, or null when `object` is not an object or has no such member.
  template <class J>
  [[nodiscard]] static const J* Find(const J& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // Integers only: a float member is accepted when it holds a whole number in range.
  template <class J>
  [[nodiscard]] static int64_t GetInt64(const J& object, std::string_view key, int64_t fallback = 0) {
    const J* v = Find(object, key);
    if (!v) return fallback;
    return ToInt64(*v).value_or(fallback);
  }
  template <class J>
  [[nodiscard]] static int GetInt(const J& object, std::string_view key, int fallback = 0) {
    const J* v = Find(object, key);
    if (!v) return fallback;
    auto n = ToInt64(*v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*n);
  }
  template <class J>
  [[nodiscard]] static double GetDouble(const J& object, std::string_view key, double fallback = 0) {
    const J* v = Find(object, key);
    return v && v->is_number() ? v->template get<double>() : fallback;
  }
  template <class J>
  [[nodiscard]] static float GetFloat(const J& object, std::string_view key, float fallback = 0) {
    return static_cast<float>(GetDouble(object, key, fallback));
  }
  template <class J>
  [[nodiscard]] static bool GetBool(const J& object, std::string_view key, bool fallback = false) {
    const J* v = Find(object, key);
    return v && v->is_boolean() ? v->template get<bool>() : fallback;
  }
  template <class J>
  [[nodiscard]] static std::string GetString(const J& object, std::string_view key,
                                             std::string fallback = {}) {
    const J* v = Find(object, key);
    return v && v->is_string() ? v->template get<std::string>() : std::move(fallback);
  }

  // The value as a 64-bit integer when it is one (or a float holding a whole number in range).
  template <class J>
  [[nodiscard]] static std::optional<int64_t> ToInt64(const J& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.template get<int64_t>();
    if (v.is_number_unsigned()) {
      auto u = v.template get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
      double d = v.template get<double>();
      // 2^63 is exact as a double; anything at or above it does not fit.
      if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
      return static_cast<int64_t>(d);
    }
    return std::nullopt;
  }
};

}  // namespace engine
