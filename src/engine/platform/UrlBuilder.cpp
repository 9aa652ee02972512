/*
 * Appends percent-encoded parameters to a base address, tracking in one flag whether the next
 * separator is '?' or '&'.
 */
#include "engine/platform/UrlBuilder.h"

namespace engine {

UrlBuilder::UrlBuilder(std::string base) : url_(std::move(base)) {
  // A base ending in "?" or "&" already has its separator; the next Add writes it.
  if (!url_.empty() && (url_.back() == '?' || url_.back() == '&')) url_.pop_back();
  // Searched after the trailing separator is gone: "a?" becomes "a" and the next Add writes '?',
  // while "a?x=1&" becomes "a?x=1" and gets '&'.
  hasQuery_ = url_.find('?') != std::string::npos;
}

UrlBuilder& UrlBuilder::Add(std::string_view key, std::string_view value) {
  url_.push_back(hasQuery_ ? '&' : '?');
  hasQuery_ = true;
  url_ += Encode(key);
  url_.push_back('=');
  url_ += Encode(value);
  return *this;
}

UrlBuilder& UrlBuilder::Add(std::string_view key, long long value) { return Add(key, std::to_string(value)); }

std::string UrlBuilder::Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so bytes from 0x80 up give valid table indexes below; a space, 0x20, becomes "%20".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

}  // namespace engine
