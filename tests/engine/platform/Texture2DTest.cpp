/*
 * Checks that Texture2D encodes PNG, decodes PNG and JPEG, and reads and writes pixels with
 * wrapping and filtering. The images are made in memory: encoded by a texture, written by
 * stb_image_write, or assembled from bytes. stb_image acts as a second decoder that shows how rows
 * lie in the file, because texture row 0 is the bottom one while a PNG begins with the top. The
 * version counter is the tests' evidence of change: it grows after a load and stays put after a
 * refusal.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <string>

#include "engine/platform/Texture2D.h"

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextureWrapMode;

namespace {

// PNG stores its integers with the most significant byte first, whatever the machine's order. Each
// cast keeps the low eight bits of the shifted value, so 13 becomes 00 00 00 0d.
std::string BigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

}  // namespace

TEST(Texture2D, PngRoundTripKeepsPixelsAndOrientation) {
  Texture2D tex(3, 2);
  const Color32 bottomLeft(255, 0, 0, 255), topLeft(0, 255, 0, 128), topRight(0, 0, 255, 255);
  tex.SetPixel32(0, 0, bottomLeft);
  tex.SetPixel32(0, 1, topLeft);
  tex.SetPixel32(2, 1, topRight);
  const std::string png = tex.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // Byte 0 of the PNG signature is 0x89; the letters follow at 1 to 3.
  EXPECT_EQ(png.substr(1, 3), "PNG");

  // In the file the top row comes first.
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so the pixel in column x of file row y
  // starts at byte (y * 3 + x) * 4.
  stbi_uc* raw = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                       static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Top row: column 0 starts at byte 0 and column 2 at byte 8. The bottom row begins after 3 * 4 =
  // 12 bytes.
  EXPECT_EQ(Color32(raw[0], raw[1], raw[2], raw[3]), topLeft);
  EXPECT_EQ(Color32(raw[8], raw[9], raw[10], raw[11]), topRight);
  EXPECT_EQ(Color32(raw[12], raw[13], raw[14], raw[15]), bottomLeft);
  stbi_image_free(raw);

  // The starting size differs from the image's, so a load that kept the old dimensions would show.
  Texture2D loaded(100, 100);
  const uint64_t before = loaded.version();
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(loaded.GetPixels32(), tex.GetPixels32());
  EXPECT_GT(loaded.version(), before);
}

TEST(Texture2D, LoadsJpeg) {
  std::string rgb;
  for (int i = 0; i < 16 * 8; ++i) rgb += std::string{char(200), char(40), char(40)};
  std::string jpeg;
  // The JPEG writer hands over its output in pieces, so the sink appends. It captures nothing, as
  // a C function pointer requires, and reaches the string through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
  };
  ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpeg, 16, 8, 3, rgb.data(), 95));
  Texture2D tex;
  std::string error;
  ASSERT_TRUE(tex.LoadImage(jpeg, &error)) << error;
  EXPECT_EQ(tex.width(), 16);
  EXPECT_EQ(tex.height(), 8);
  const Color32 c = tex.GetPixel32(5, 5);
  // JPEG is lossy, hence the tolerance. It has no alpha channel either, so the loaded pixel must
  // come out opaque.
  EXPECT_NEAR(c.r, 200, 6);
  EXPECT_NEAR(c.g, 40, 6);
  EXPECT_EQ(c.a, 255);
}

TEST(Texture2D, BadImageDataLeavesTheTextureAlone) {
  Texture2D good(2, 2);
  const std::string png = good.EncodeToPNG();
  // A header claiming a 100000 × 100000 image.
  std::string ihdr =
      "IHDR" + BigEndian32(100000) + BigEndian32(100000) + std::string("\x08\x06\x00\x00\x00", 5);
  // Signature, chunk length, type with data, then a checksum field. The length 13 counts 4 + 4 + 5
  // data bytes without the type. At four bytes a pixel this image would need 40 GB, so it must be
  // refused by its claimed size.
  const std::string huge = std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + ihdr + BigEndian32(0);
  // The 20-byte cut ends right after the width: 8 bytes of signature, 4 of length, 4 of type, 4 of
  // width. Strings containing zero bytes are built with an explicit length, which keeps the zeros.
  const std::string cases[] = {"",
                               "not an image",
                               png.substr(0, png.size() / 2),
                               png.substr(0, 20),
                               huge,
                               std::string("GIF89a\x01\x00\x01\x00", 10)};
  for (const std::string& bytes : cases) {
    Texture2D tex(4, 4);
    // A marker pixel and the saved version reveal a load that touched the texture before finding
    // the data bad.
    tex.SetPixel32(1, 1, Color32(9, 9, 9, 9));
    const uint64_t version = tex.version();
    std::string error;
    EXPECT_FALSE(tex.LoadImage(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(tex.width(), 4);
    EXPECT_EQ(tex.GetPixel32(1, 1), Color32(9, 9, 9, 9));
    EXPECT_EQ(tex.version(), version);
  }
}

TEST(Texture2D, PixelAccessAndWrapModes) {
  Texture2D tex(2, 2);
  // Pixels run left to right from the bottom row, index y * width + x: (1, 0) is the second colour
  // and (0, 1) the third.
  tex.SetPixels({Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 0)});
  EXPECT_EQ(tex.GetPixel(1, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(tex.GetPixel(0, 1), Color(0, 0, 1, 1));
  tex.wrapMode = TextureWrapMode::Repeat;
  // Repeat wraps in both directions: with width 2, column 2 becomes 0 and column -1 becomes 1.
  EXPECT_EQ(tex.GetPixel(2, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(tex.GetPixel(-1, 0), Color(0, 1, 0, 1));
  tex.wrapMode = TextureWrapMode::Clamp;
  // Clamp moves each coordinate to the nearest edge, here (5, -3) to (1, 0).
  EXPECT_EQ(tex.GetPixel(5, -3), Color(0, 1, 0, 1));
  // The centre weighs the four pixels equally: red is (1 + 0 + 0 + 1) / 4 = 0.5 and alpha is 3 / 4
  // = 0.75.
  EXPECT_EQ(tex.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.75f));

  // Sizes must match exactly: 2 × 2 takes 4 colours, or 16 raw bytes at four per pixel.
  EXPECT_FALSE(tex.SetPixels32(std::vector<Color32>(3)));
  EXPECT_FALSE(tex.LoadRawTextureData("short"));
  EXPECT_TRUE(tex.LoadRawTextureData(std::string(16, '\x7f')));
  EXPECT_EQ(tex.GetRawTextureData()[5], 0x7f);
  const uint64_t v = tex.version();
  tex.Apply();
  EXPECT_EQ(tex.version(), v + 1);
  EXPECT_TRUE(tex.Reinitialize(8, 4));
  EXPECT_EQ(tex.GetPixels32().size(), 32u);
  EXPECT_FALSE(tex.Reinitialize(0, 4));
}

namespace {

std::string FromHex(std::string_view hex) {
  std::string out;
  // Two digits make one byte, "ff" giving 0xff. The bound i + 1 leaves out an odd last digit, and
  // an empty string gives no bytes.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Inputs the image fuzzer found: a JPEG whose Huffman table overruns the decoder's arrays, a JPEG
// with no Huffman table at all (decoded with the standard tables), and a PNG whose chunk claims
// gigabytes. None may crash; a refused one leaves the texture as it was.
TEST(Texture2D, HostileImagesAreHandled) {
  const char* cases[] = {
      "ffd8ffc44cd901d9d9",
      "ffd8ffc00011080008000803012200021100031100ffda000c030120021103",
      "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c39ffffffffffffff"
      "19701dcf4a454e4400000d49444154",
  };
  for (const char* hex : cases) {
    engine::Texture2D tex(2, 2);
    std::string error;
    // Both outcomes are accepted, since a decoder may still make an image of damaged data. Success
    // must then give a real size, and refusal must give a reason and keep the old one.
    if (tex.LoadImage(FromHex(hex), &error)) {
      EXPECT_GT(tex.width(), 0) << hex;
      continue;
    }
    EXPECT_FALSE(error.empty()) << hex;
    EXPECT_EQ(tex.width(), 2) << "a refused image leaves the texture as it was";
  }
}

}  // namespace

// A one-pixel PNG damaged so that the decoder fails without a reason: refused, not a crash.
TEST(Texture2DDamagedTest, AFailureWithoutAReasonIsStillAClearRefusal) {
  const unsigned char bytes[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x67, 0xf8, 0xdf, 0xe0, 0x70,
                                 0x00, 0x00, 0x06, 0xc1, 0x02, 0x80, 0xcf, 0xf6, 0x2b, 0x71, 0x00, 0x00,
                                 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  engine::Texture2D t(2, 2);
  // The length is passed explicitly because the data contains zero bytes. No error string is
  // given, so the refusal must also work without a place to put its message.
  EXPECT_FALSE(t.LoadImage(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes)));
}
