#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// One decoded code point and where its bytes sit in the source text.
struct Utf8Char final {
  char32_t codePoint = 0;
  std::uint32_t offset = 0;  // byte offset into the source
  std::uint32_t length = 0;  // bytes
};

// Decodes UTF-8. Each byte of a malformed sequence (overlong, surrogate, beyond U+10FFFF, cut short)
// becomes one U+FFFD, so every byte of the source belongs to exactly one decoded character.
[[nodiscard]] std::vector<Utf8Char> DecodeUtf8(std::string_view text);

}  // namespace engine
