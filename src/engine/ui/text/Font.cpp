/*
 * Opens one face of a font for both FreeType and HarfBuzz over a single block of bytes. Load takes
 * the bytes from a vector and LoadMapped from a read-only file mapping; both check the size, then
 * hand a partly filled Font to Open, which creates the library objects and reads names, style and
 * vertical extents. On failure the unique_ptr destroys the Font, so the destructor has to cope
 * with any stage of opening.
 */
#include "engine/ui/text/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace engine {

// Releases in reverse order of creation, each step guarded because Open may have stopped early.
// The mapping goes last, since the faces and the blob read from it; a Font made by Load has no
// mapping, and its vector is freed after this body.
Font::~Font() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (hbFace_) hb_face_destroy(hbFace_);
  if (blob_) hb_blob_destroy(blob_);
  if (face_) FT_Done_Face(face_);
  if (mapping_) ::munmap(mapping_, size_);
}

std::unique_ptr<Font> Font::Load(FT_Library library, std::vector<std::uint8_t> data, int faceIndex, FontId id,
                                 std::string& error) {
  if (data.empty()) {
    error = "empty font file";
    return nullptr;
  }
  // The HarfBuzz blob takes its length as an unsigned int, so a larger size would be cut short in
  // Open.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<unsigned int>::max())) {
    error = "font file too large";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->data_ = std::move(data);
  font->bytes_ = font->data_.data();
  font->size_ = font->data_.size();
  font->id_ = id;
  return Open(std::move(font), library, faceIndex, error);
}

std::unique_ptr<Font> Font::LoadMapped(FT_Library library, const std::filesystem::path& path, std::uint64_t maxBytes,
                                       int faceIndex, FontId id, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open it";
    return nullptr;
  }
  struct stat st {};
  // Checks the open descriptor, not the path, so the size belongs to the very file that gets
  // mapped. Opening a directory read-only succeeds, hence the regular file test.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "not a readable file";
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Zero must be refused here because mmap rejects an empty length.
  if (size == 0 || size > maxBytes || size > std::numeric_limits<unsigned int>::max()) {
    ::close(fd);
    error = size == 0 ? "empty font file" : "font file too large";
    return nullptr;
  }
  void* mapping = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (mapping == MAP_FAILED) {
    error = "cannot map it";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->mapping_ = mapping;
  font->bytes_ = static_cast<const std::uint8_t*>(mapping);
  font->size_ = static_cast<std::size_t>(size);
  font->id_ = id;
  return Open(std::move(font), library, faceIndex, error);
}

std::unique_ptr<Font> Font::Open(std::unique_ptr<Font> font, FT_Library library, int faceIndex, std::string& error) {
  const FT_Error ftError =
      FT_New_Memory_Face(library, font->bytes_, static_cast<FT_Long>(font->size_), faceIndex, &font->face_);
  if (ftError != 0) {
    // Keeps the destructor from calling FT_Done_Face on a face that was never opened.
    font->face_ = nullptr;
    error = "FreeType cannot open the face (error " + std::to_string(ftError) + ")";
    return nullptr;
  }
  // Metrics divides by the em size, so zero cannot be let through.
  if (!FT_IS_SCALABLE(font->face_) || font->face_->units_per_EM == 0) {
    error = "not a scalable font";
    return nullptr;
  }
  // HasGlyph passes Unicode code points to FreeType, which looks them up in the selected map.
  if (FT_Select_Charmap(font->face_, FT_ENCODING_UNICODE) != 0) {
    error = "font has no Unicode character map";
    return nullptr;
  }
  // HarfBuzz reads the same bytes in place: the Font keeps them alive longer than the blob.
  font->blob_ = hb_blob_create(reinterpret_cast<const char*>(font->bytes_), static_cast<unsigned int>(font->size_),
                               HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  font->hbFace_ = hb_face_create(font->blob_, static_cast<unsigned int>(faceIndex));
  // hb_face_create gives back an empty face rather than null for bytes it cannot use, so the glyph
  // count is what reveals failure.
  if (hb_face_get_glyph_count(font->hbFace_) == 0) {
    error = "HarfBuzz finds no glyphs in the face";
    return nullptr;
  }
  font->hbFont_ = hb_font_create(font->hbFace_);
  font->unitsPerEm_ = static_cast<int>(font->face_->units_per_EM);
  hb_font_set_scale(font->hbFont_, font->unitsPerEm_, font->unitsPerEm_);
  font->familyName_ = font->face_->family_name ? font->face_->family_name : "";
  font->styleName_ = font->face_->style_name ? font->face_->style_name : "";
  font->bold_ = (font->face_->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  if (!hb_font_get_h_extents(font->hbFont_, &font->extents_)) {
    font->extents_.ascender = font->face_->ascender;
    font->extents_.descender = font->face_->descender;
    // The descender is negative, so ascender minus descender is the full extent: height 1200,
    // ascender 900 and descender -250 leave a gap of 50.
    font->extents_.line_gap = font->face_->height - (font->face_->ascender - font->face_->descender);
  }
  return font;
}

bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }

// Converts font units to pixels: with 2048 units per em at 16 pixels the scale is 1/128, so an
// ascender of 1920 becomes 15. A negative line gap counts as zero.
FontMetrics Font::Metrics(float pixelSize) const {
  const float scale = pixelSize / static_cast<float>(unitsPerEm_);
  FontMetrics m;
  m.ascender = static_cast<float>(extents_.ascender) * scale;
  m.descender = static_cast<float>(extents_.descender) * scale;
  m.lineGap = static_cast<float>(extents_.line_gap > 0 ? extents_.line_gap : 0) * scale;
  return m;
}

}  // namespace engine
