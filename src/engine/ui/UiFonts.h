#pragma once
#include <memory>
#include <string>

#include "engine/render/UiDrawList.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

// The fonts, glyph atlas and layout cache every Text shares. Loaded once per process from the
// assets folder's "Fonts" (the first use after Resources::SetAssetsRoot), since fonts are
// read-only assets and the CJK face alone is megabytes. Single-threaded, like the interface.
class UiFonts final {
 public:
  // The shared instance, loading the fonts on first use. A load failure is logged once; text
  // then draws nothing (available() is false).
  [[nodiscard]] static UiFonts& Shared();

  [[nodiscard]] bool available() const { return !fonts_.empty(); }
  [[nodiscard]] const FontLibrary& fonts() const { return fonts_; }
  [[nodiscard]] GlyphAtlas& atlas() { return *atlas_; }
  [[nodiscard]] TextLayout& layout() { return *layout_; }
  [[nodiscard]] const std::string& loadError() const { return error_; }

  // The draw-list texture of an atlas page (single-channel coverage, drawn alpha-only).
  [[nodiscard]] UiTexture PageTexture(std::uint32_t page) const;

 private:
  UiFonts();

  FontLibrary fonts_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextLayout> layout_;
  std::string error_;
};

}  // namespace engine
