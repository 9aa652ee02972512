#pragma once
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

// Base64 with the standard alphabet and '=' padding (RFC 4648 section 4). Bytes travel in
// std::string. Decoding is strict: no whitespace, no missing or extra padding, no stray bits.
class Base64 final {
 public:
  [[nodiscard]] static std::string Encode(std::string_view bytes);
  [[nodiscard]] static Result<std::string> Decode(std::string_view text);
};

}  // namespace engine
