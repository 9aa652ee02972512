/*
 * Decodes UTF-8 in one pass: the lead byte sets the length, and each continuation byte adds six
 * bits. After a bad sequence it moves on by one byte only, so a valid character right behind is
 * still found.
 */
#include "engine/ui/text/Utf8.h"

namespace engine {

std::vector<Utf8Char> DecodeUtf8(std::string_view text) {
  std::vector<Utf8Char> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    char32_t cp = 0;
    std::uint32_t len = 0;
    char32_t minimum = 0;
    if (b < 0x80) {
      cp = b, len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, len = 2, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, len = 3, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, len = 4, minimum = 0x10000;
    }
    bool ok = len != 0 && i + len <= n;
    for (std::uint32_t k = 1; ok && k < len; ++k) {
      const unsigned char c = s[i + k];
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, below 0x80, and yields two
    // U+FFFD.
    if (ok && len > 1 && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back({0xFFFD, static_cast<std::uint32_t>(i), 1});
      ++i;
      continue;
    }
    out.push_back({cp, static_cast<std::uint32_t>(i), len});
    i += len;
  }
  return out;
}

}  // namespace engine
