#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Index of a face in its FontLibrary; stable for the library's lifetime.
using FontId = std::uint16_t;

// Vertical metrics in pixels at one size; y up, so descender is negative.
struct FontMetrics final {
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineGap = 0.0f;
};

// One face of a font file: the FreeType face rasterises, the HarfBuzz font shapes. Both read the same
// bytes, which the Font owns. Shaping runs at the em size (scale = units per em) and results are
// scaled to pixels, so one shaping serves every size.
class Font final {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null and an error text when the bytes are not a font FreeType and HarfBuzz both accept.
  [[nodiscard]] static std::unique_ptr<Font> Load(FT_Library library, std::vector<std::uint8_t> data,
                                                  int faceIndex, FontId id, std::string& error);
  // The same from a file mapped read-only, so only the parts shaping and rasterising touch (the
  // tables and the glyphs in use) take memory: most of a CJK font's megabytes are never read.
  [[nodiscard]] static std::unique_ptr<Font> LoadMapped(FT_Library library, const std::filesystem::path& path,
                                                        std::uint64_t maxBytes, int faceIndex, FontId id,
                                                        std::string& error);

  [[nodiscard]] FontId id() const { return id_; }
  [[nodiscard]] const std::string& familyName() const { return familyName_; }
  [[nodiscard]] const std::string& styleName() const { return styleName_; }
  // A real bold face (not a regular face to be emboldened).
  [[nodiscard]] bool isBold() const { return bold_; }
  [[nodiscard]] int unitsPerEm() const { return unitsPerEm_; }
  [[nodiscard]] bool HasGlyph(char32_t codePoint) const;
  [[nodiscard]] FontMetrics Metrics(float pixelSize) const;
  // Bold text in a face without a bold design is emboldened by this many pixels of extra advance
  // (the outline grows by the same amount when rasterised).
  [[nodiscard]] bool NeedsSyntheticBold(bool bold) const { return bold && !bold_; }
  [[nodiscard]] static float SyntheticBoldAdvance(float pixelSize) { return pixelSize / 24.0f; }

  [[nodiscard]] FT_Face ftFace() const { return face_; }
  [[nodiscard]] hb_font_t* hbFont() const { return hbFont_; }

 private:
  Font() = default;
  // Opens the face on bytes this Font keeps alive (its own vector or its mapping).
  [[nodiscard]] static std::unique_ptr<Font> Open(std::unique_ptr<Font> font, FT_Library library, int faceIndex,
                                                  std::string& error);

  std::vector<std::uint8_t> data_;
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;  // munmap'ed after the faces that read it
  FT_Face face_ = nullptr;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* hbFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  FontId id_ = 0;
  std::string familyName_;
  std::string styleName_;
  bool bold_ = false;
  int unitsPerEm_ = 1000;
  hb_font_extents_t extents_{};
};

}  // namespace engine
