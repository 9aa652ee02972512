// Pictures arrive from outside (downloaded banners, cached icons): any bytes must decode into the
// texture or leave it as it was with a reason, and a decoded picture must survive PNG encoding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/platform/Texture2D.h"

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "image_fuzz: %s\n", why);
  std::abort();
}

bool SamePixels(const engine::Texture2D& a, const engine::Texture2D& b) {
  const auto& pa = a.GetPixels32();
  const auto& pb = b.GetPixels32();
  return pa.size() == pb.size() && std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(pa[0])) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::Texture2D texture(3, 2);
  texture.SetPixel32(1, 1, engine::Color32(9, 8, 7, 6));
  const uint64_t version = texture.version();

  std::string error;
  if (!texture.LoadImage(bytes, &error)) {
    if (error.empty()) Fail("a refused image without a reason");
    if (texture.width() != 3 || texture.height() != 2 || texture.version() != version ||
        texture.GetPixel32(1, 1) != engine::Color32(9, 8, 7, 6))
      Fail("a refused image changed the texture");
    return 0;
  }
  const int w = texture.width(), h = texture.height();
  if (w < 1 || h < 1 || w > engine::Texture2D::kMaxSize || h > engine::Texture2D::kMaxSize)
    Fail("a decoded size outside the accepted range");
  if (texture.GetPixels32().size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    Fail("pixel count is not width x height");
  if (texture.version() == version) Fail("a decoded image was not applied");

  // Round trip through PNG, for pictures small enough to keep the run fast.
  if (static_cast<size_t>(w) * static_cast<size_t>(h) > 512 * 512) return 0;
  const std::string png = texture.EncodeToPNG();
  if (png.empty()) Fail("a decoded image does not encode");
  engine::Texture2D again;
  if (!again.LoadImage(png)) Fail("an encoded image does not decode");
  if (again.width() != w || again.height() != h || !SamePixels(texture, again))
    Fail("an encoded image decodes changed");
  return 0;
}
