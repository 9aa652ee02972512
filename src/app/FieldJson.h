#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/core/Reflect.h"

namespace automation {

// A reflected field as JSON: numbers, texts, [x, y, z] vectors, {r, g, b, a} colours, object
// references as {"path": ..., "id": ...} (null when empty), lists as arrays.
[[nodiscard]] nlohmann::json FieldToJson(const engine::FieldRef& field);
// Writes a JSON value into a field; an error text when the value does not fit.
[[nodiscard]] std::optional<std::string> FieldFromJson(const engine::FieldRef& field, const nlohmann::json& value);

}  // namespace automation
