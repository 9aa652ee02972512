#pragma once
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

// AES in ECB mode with PKCS#7 padding; the key size (16, 24 or 32 bytes) picks AES-128/192/256.
// Bytes travel in std::string. Decryption checks the block structure and every padding byte, so a
// damaged text or a wrong key gives an error, not garbage (a wrong key can still pass the padding
// check by chance about once in 256 tries: callers parse what comes out).
class Aes final {
 public:
  [[nodiscard]] static Result<std::string> EncryptEcb(std::string_view plain, std::string_view key);
  [[nodiscard]] static Result<std::string> DecryptEcb(std::string_view cipher, std::string_view key);

  // The text form used by stored files: encrypt, then Base64; and the way back.
  [[nodiscard]] static Result<std::string> EncryptToBase64(std::string_view plain, std::string_view key);
  [[nodiscard]] static Result<std::string> DecryptFromBase64(std::string_view base64, std::string_view key);
};

}  // namespace engine
