// Outside JSON (server answers, save files, preferences): parsing never throws, and what parses
// can be printed and parsed again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::Json::Parse(text);
  if (!parsed.ok()) {
    if (parsed.error().empty()) std::abort();
    return 0;
  }
  const std::string printed = engine::Json::Dump(*parsed);
  auto again = engine::Json::Parse(printed);
  if (!again.ok() || *again != *parsed) std::abort();
  (void)engine::Json::GetInt(*parsed, "code", -1);
  (void)engine::Json::GetString(*parsed, "data");
  auto ordered = engine::Json::ParseOrdered(text);
  if (!ordered.ok()) std::abort();
  return 0;
}
