/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions. Decode checks length,
 * alphabet, padding and leftover bits itself before it calls OpenSSL, so a malformed text is
 * refused with a message that says what is wrong, and the bytes that padding stands for are cut
 * from the result.
 */
#include "engine/platform/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet, '=' among them, stay -1; 'A' maps to 0 and '/' to 63.
constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr std::array<int8_t, 256> kValue = MakeTable();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // Each started group of three bytes takes four characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

Result<std::string> Base64::Decode(std::string_view text) {
  using R = Result<std::string>;
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0)
    return R::Failure("Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
  size_t padding = 0;
  // The length is at least 4 here, so looking two back stays inside the text.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (kValue[static_cast<uint8_t>(text[i])] < 0) {
      if (text[i] == '=')
        return R::Failure("Base64 padding inside the text at position " + std::to_string(i));
      return R::Failure("invalid Base64 character at position " + std::to_string(i));
    }
  }
  // Bits below the last full byte must be zero, or two texts would decode to the same bytes.
  const int8_t last = kValue[static_cast<uint8_t>(text[text.size() - 1 - padding])];
  // "QQ==" passes, since Q is 16 and 16 & 0x0f is 0; "QR==" fails, since 17 & 0x0f is 1.
  if ((padding == 1 && (last & 0x03) != 0) || (padding == 2 && (last & 0x0f) != 0))
    return R::Failure("Base64 text has non-zero bits in its padding");

  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return R::Failure("invalid Base64 text");
  // EVP_DecodeBlock counts the bytes the '=' stand for; they are not data.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace engine
