/*
 * Encrypts and decrypts whole strings through OpenSSL's EVP interface. Both directions share Run,
 * which picks the cipher from the key length and makes one context per call, so no state is kept
 * between calls. The Base64 forms wrap the binary ones, and failures come back as Result values.
 */
#include "engine/platform/Aes.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/platform/Base64.h"

namespace engine {
namespace {

constexpr size_t kBlock = 16;

// Null stands for an unsupported key size; Run turns it into an error.
const EVP_CIPHER* CipherFor(size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

// Frees the context on each return path of Run, the early failures included.
struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

Result<std::string> Run(bool encrypt, std::string_view in, std::string_view key) {
  using R = Result<std::string>;
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher) return R::Failure("AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return R::Failure("out of memory for the AES context");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  // The IV is null because ECB takes none.
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
    return R::Failure("AES set-up failed");
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become 32.
  std::string out(in.size() + kBlock, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int n1 = 0;
  int n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return R::Failure("AES failed");
  // Final writes after the n1 bytes already produced. When decrypting, the last block is held back
  // until here, where its padding is checked, so a bad key usually shows up at this call.
  if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
    return R::Failure(encrypt ? "AES failed" : "AES padding is wrong (damaged text or wrong key)");
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

}  // namespace

Result<std::string> Aes::EncryptEcb(std::string_view plain, std::string_view key) {
  return Run(true, plain, key);
}

Result<std::string> Aes::DecryptEcb(std::string_view cipher, std::string_view key) {
  // Even an empty plain text encrypts to one full block of padding, so empty input cannot be
  // genuine cipher text.
  if (cipher.empty() || cipher.size() % kBlock != 0)
    return Result<std::string>::Failure("AES cipher text length " + std::to_string(cipher.size()) +
                                        " is not a positive multiple of 16");
  return Run(false, cipher, key);
}

Result<std::string> Aes::EncryptToBase64(std::string_view plain, std::string_view key) {
  auto cipher = EncryptEcb(plain, key);
  if (!cipher) return cipher;
  return Base64::Encode(*cipher);
}

Result<std::string> Aes::DecryptFromBase64(std::string_view base64, std::string_view key) {
  auto cipher = Base64::Decode(base64);
  if (!cipher) return cipher;
  return DecryptEcb(*cipher, key);
}

}  // namespace engine
