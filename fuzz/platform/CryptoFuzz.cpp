// Stored texts (profile, configuration) go through Base64 decoding and AES decryption. Any input
// must give a value or an error; a value must survive the way back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = engine::Base64::Decode(text);
  if (decoded.ok() && engine::Base64::Encode(*decoded) != text) std::abort();  // decoding is canonical

  static const std::string key256(32, 'k');
  static const std::string key128 = "7c41e09b5fd2a836";
  for (const std::string* key : {&key256, &key128}) {
    auto plain = engine::Aes::DecryptFromBase64(text, *key);
    if (plain.ok()) {
      auto again = engine::Aes::EncryptToBase64(*plain, *key);
      if (!again.ok() || *again != text) std::abort();
    }
    // Raw bytes as cipher text too, so the padding check sees arbitrary blocks.
    auto raw = engine::Aes::DecryptEcb(text, *key);
    if (raw.ok() && raw->size() + 16 < text.size()) std::abort();
  }
  return 0;
}
