#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"

using engine::Aes;
using engine::Base64;

namespace {

std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string Sequence(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i));
  return s;
}

}  // namespace

// FIPS-197 appendix C.1 and C.3: the first cipher block is the standard's answer; the second is
// the PKCS#7 block that a full block of input gets.
TEST(Aes, KnownAnswerVectors) {
  const std::string plain = FromHex("00112233445566778899aabbccddeeff");
  struct Case {
    size_t keySize;
    const char* cipher;
  } cases[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"}, {32, "8ea2b7ca516745bfeafc49904b496089"}};
  for (const Case& c : cases) {
    const std::string key = Sequence(c.keySize);
    auto encrypted = Aes::EncryptEcb(plain, key);
    ASSERT_TRUE(encrypted.ok()) << encrypted.error();
    ASSERT_EQ(encrypted->size(), 32u);
    EXPECT_EQ(encrypted->substr(0, 16), FromHex(c.cipher)) << "key size " << c.keySize;
    auto decrypted = Aes::DecryptEcb(*encrypted, key);
    ASSERT_TRUE(decrypted.ok()) << decrypted.error();
    EXPECT_EQ(*decrypted, plain);
  }
}

TEST(Aes, RoundTripAtBlockEdges) {
  for (size_t keySize : {16u, 24u, 32u}) {
    const std::string key(keySize, 'k');
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
      const std::string plain = Sequence(length);
      auto encrypted = Aes::EncryptEcb(plain, key);
      ASSERT_TRUE(encrypted.ok());
      // PKCS#7 always adds 1..16 bytes.
      EXPECT_EQ(encrypted->size(), (length / 16 + 1) * 16) << length;
      auto decrypted = Aes::DecryptEcb(*encrypted, key);
      ASSERT_TRUE(decrypted.ok()) << length << ": " << decrypted.error();
      EXPECT_EQ(*decrypted, plain);
    }
  }
}

TEST(Aes, RefusesBadKeysAndLengths) {
  for (size_t keySize : {0u, 8u, 15u, 17u, 33u}) {
    EXPECT_FALSE(Aes::EncryptEcb("x", std::string(keySize, 'k')).ok()) << keySize;
    EXPECT_FALSE(Aes::DecryptEcb(std::string(16, 'x'), std::string(keySize, 'k')).ok()) << keySize;
  }
  const std::string key(16, 'k');
  for (size_t length : {0u, 1u, 15u, 17u, 33u}) {
    auto r = Aes::DecryptEcb(std::string(length, 'x'), key);
    EXPECT_FALSE(r.ok()) << length;
    EXPECT_FALSE(r.error().empty());
  }
}

// Cipher texts whose last block decrypts to a broken padding: the encrypted form of a chosen
// final block, cut before the padding block the encryption appended.
TEST(Aes, RefusesBrokenPadding) {
  const std::string key(32, 'p');
  const std::string lastBlocks[] = {
      std::string(15, 'a') + '\x00',              // pad length 0
      std::string(15, 'a') + '\x11',              // pad length 17
      std::string(12, 'a') + "\x04\x04\x03\x04",  // one pad byte differs
      std::string(14, 'a') + "\x01\x02",          // claims 2, first is 1
      std::string(16, '\x20'),                    // claims 32
  };
  for (const std::string& block : lastBlocks) {
    auto full = Aes::EncryptEcb("sixteen byte blk" + block, key);
    ASSERT_TRUE(full.ok());
    const std::string cut = full->substr(0, 32);
    auto r = Aes::DecryptEcb(cut, key);
    EXPECT_FALSE(r.ok()) << "padding byte " << int(static_cast<unsigned char>(block.back()));
  }
}

TEST(Aes, WrongKeyIsAnError) {
  const std::string text = R"({"Money":3000,"PlayerName":"Hunter","OnlineTimeLog":{}})";
  auto sealed = Aes::EncryptToBase64(text, tw::settings::kSaveKey);
  ASSERT_TRUE(sealed.ok());
  auto opened = Aes::DecryptFromBase64(*sealed, tw::settings::kSaveKey);
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(*opened, text);
  EXPECT_FALSE(Aes::DecryptFromBase64(*sealed, std::string(32, 'w')).ok());
  EXPECT_FALSE(Aes::DecryptFromBase64(*sealed, "0123456789abcdef").ok());
  // The configuration's key is 16 characters: AES-128.
  auto config = Aes::EncryptToBase64("{\"version\":\"1\"}", tw::settings::kConfigKey);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(Aes::DecryptFromBase64(*config, tw::settings::kConfigKey).value_or(""), "{\"version\":\"1\"}");
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error();
    EXPECT_EQ(*decoded, plain);
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::string all = Sequence(256);
  for (size_t cut = 253; cut <= 256; ++cut) {
    auto decoded = Base64::Decode(Base64::Encode(all.substr(0, cut)));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, all.substr(0, cut));
  }
  EXPECT_EQ(Base64::Encode("\xfb\xff"), "+/8=");
}

TEST(Base64, RefusesMalformedText) {
  const char* bad[] = {
      "Zg",        // no padding
      "Zg=",       // short
      "Zm9vY",     // length 5
      "Z===",      // three pad characters
      "====",      // padding only
      "Zg=a",      // data after padding
      "Zm=v",      // padding in the middle
      "Zm9v\n",    // trailing newline
      " Zm9v",     // leading space
      "Zm9v!A==",  // character outside the alphabet
      "Zm9-",      // URL-safe alphabet
      "Zh==",      // bits left in the padding
      "Zm9=",      // likewise with one '='
      "Zm9vYmFy====",
  };
  for (const char* text : bad) {
    auto r = Base64::Decode(text);
    EXPECT_FALSE(r.ok()) << '"' << text << "\" decoded to " << r.value_or("");
    EXPECT_FALSE(r.error().empty());
  }
  // A NUL inside the text is a bad character, not the end of it.
  EXPECT_FALSE(Base64::Decode(std::string("Zm\0v", 4)).ok());
}
