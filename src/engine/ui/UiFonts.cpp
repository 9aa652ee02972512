/*
 * Loads the font folder once and builds the glyph atlas and text layout on it. Atlas pages go out
 * as images that point at the atlas's own pixels, with a key and version to tell changed pages
 * apart.
 */
#include "engine/ui/UiFonts.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

UiFonts::UiFonts() {
  const std::filesystem::path folder = std::filesystem::path(Resources::assetsRoot()) / "Fonts";
  const FontLoadResult result = fonts_.LoadFolder(folder);
  if (!result.ok) {
    error_ = result.error;
    Log::Error("UI text: fonts could not be loaded from {}: {}", folder.string(), result.error);
  }
  for (const auto& w : result.warnings) Log::Warn("UI text: {}", w);
  // Built even after a failed load, so that atlas() and layout() have something to dereference;
  // the atlas comes first because the layout takes it.
  atlas_ = std::make_unique<GlyphAtlas>(fonts_);
  layout_ = std::make_unique<TextLayout>(fonts_, *atlas_);
}

UiFonts& UiFonts::Shared() {
  static UiFonts instance;
  return instance;
}

UiTexture UiFonts::PageTexture(std::uint32_t page) const {
  if (page >= atlas_->pageCount()) return {};
  const AtlasPage& p = atlas_->page(page);
  UiImage image;
  image.pixels = p.pixels.data();
  image.width = p.width;
  image.height = p.height;
  image.channels = 1;
  // Pages are dropped and remade when the atlas overflows: the generation keeps their keys apart.
  image.key = (0x5458ull << 48) | (atlas_->generation() << 8) | page;
  image.version = p.version;
  return UiTexture::Of(image, true);
}

}  // namespace engine
