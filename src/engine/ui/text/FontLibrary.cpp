/*
 * Loads font files into families and picks the face that draws a given character or role.
 * LoadFolder adds the shipped families through AddFamily, which opens files with LoadFile and
 * stores the fonts. Families refer to fonts by FontId, which is the font's index in fonts_, so
 * fonts may only be appended while the library lives. The lookups choose a family with FamilyFor,
 * then a regular or bold face with FaceOf.
 */
#include "engine/ui/text/FontLibrary.h"

#include "engine/ui/text/CharClass.h"

#include <fstream>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Font files larger than this are refused.
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024u * 1024u;

}  // namespace

// A failed start leaves library_ null, and every later LoadFile then reports the error.
FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontLibrary::~FontLibrary() {
  // Faces must go before the library that made them.
  fonts_.clear();
  if (library_) FT_Done_FreeType(library_);
}

// Does not store the font. Its id is the current size of fonts_, so the caller must append it
// before loading another, or two fonts would share an id.
std::unique_ptr<Font> FontLibrary::LoadFile(const std::filesystem::path& path, int faceIndex, std::string& error) {
  if (!library_) {
    error = "FreeType failed to initialise";
    return nullptr;
  }
  if (fonts_.size() >= std::numeric_limits<FontId>::max()) {
    error = "too many fonts";
    return nullptr;
  }
  std::string why;
  auto font = Font::LoadMapped(library_, path, kMaxFontFileBytes, faceIndex, static_cast<FontId>(fonts_.size()), why);
  if (!font) error = "cannot load font " + path.string() + ": " + why;
  return font;
}

FontLoadResult FontLibrary::AddFamily(FontRole role, const std::filesystem::path& regular,
                                      const std::filesystem::path& bold, int faceIndex) {
  FontLoadResult result;
  auto regularFont = LoadFile(regular, faceIndex, result.error);
  // Nothing has been stored yet, so a failed regular face leaves the library as it was.
  if (!regularFont) return result;
  Family family;
  family.role = role;
  family.regular = regularFont->id();
  // Appended before the bold file is opened: if the regular face has id 3, the bold one gets 4.
  fonts_.push_back(std::move(regularFont));
  if (!bold.empty()) {
    std::string error;
    auto boldFont = LoadFile(bold, faceIndex, error);
    if (boldFont) {
      family.bold = boldFont->id();
      fonts_.push_back(std::move(boldFont));
    } else {
      result.warnings.push_back(error);
    }
  }
  families_.push_back(family);
  ++generation_;
  result.ok = true;
  return result;
}

FontLoadResult FontLibrary::LoadFolder(const std::filesystem::path& folder) {
  FontLoadResult result;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    result.error = "font folder " + folder.string() + " does not exist";
    return result;
  }
  const auto boldPath = folder / kPrimaryBoldFile;
  // A missing bold file is passed as an empty path, so AddFamily skips it and the warning is added
  // below; a file that exists but fails to load is reported by AddFamily itself.
  FontLoadResult primary = AddFamily(FontRole::Primary, folder / kPrimaryRegularFile,
                                     std::filesystem::exists(boldPath, ec) ? boldPath : std::filesystem::path());
  if (!primary) return primary;
  result.warnings = std::move(primary.warnings);
  if (!std::filesystem::exists(boldPath, ec)) result.warnings.push_back("no bold face " + boldPath.string());

  FontLoadResult cjk = AddFamily(FontRole::Cjk, folder / kCjkFile);
  if (!cjk) result.warnings.push_back(cjk.error);
  for (auto& w : cjk.warnings) result.warnings.push_back(std::move(w));
  result.ok = true;
  return result;
}

const Font* FontLibrary::GetFont(FontId id) const { return id < fonts_.size() ? fonts_[id].get() : nullptr; }

// The first family loaded for the role wins, then the first Primary one, then whichever was loaded
// first; null only when there are no families. The pointer goes into families_, so adding a family
// can invalidate it.
const FontLibrary::Family* FontLibrary::FamilyFor(FontRole role) const {
  for (const Family& f : families_) {
    if (f.role == role) return &f;
  }
  for (const Family& f : families_) {
    if (f.role == FontRole::Primary) return &f;
  }
  return families_.empty() ? nullptr : &families_.front();
}

const Font* FontLibrary::FaceOf(const Family& family, bool bold) const {
  if (bold && family.bold) return fonts_[*family.bold].get();
  return fonts_[family.regular].get();
}

const Font* FontLibrary::FaceFor(FontRole role, bool bold) const {
  const Family* family = FamilyFor(role);
  return family ? FaceOf(*family, bold) : nullptr;
}

// A bold Han character prefers the Cjk family; if that has no bold face, FaceOf already yields its
// regular one. Only when that family lacks the character are the others tried.
const Font* FontLibrary::FaceForChar(char32_t codePoint, bool bold) const {
  const FontRole role = IsCjkFontChar(codePoint) ? FontRole::Cjk : FontRole::Primary;
  const Family* preferred = FamilyFor(role);
  if (!preferred) return nullptr;
  auto tryFamily = [&](const Family& f) -> const Font* {
    const Font* face = FaceOf(f, bold);
    if (face->HasGlyph(codePoint)) return face;
    // A bold design with fewer characters than its regular face: embolden the regular one.
    if (bold && f.bold && fonts_[f.regular]->HasGlyph(codePoint)) return fonts_[f.regular].get();
    return nullptr;
  };
  if (const Font* f = tryFamily(*preferred)) return f;
  for (const Family& f : families_) {
    if (&f == preferred) continue;
    if (const Font* face = tryFamily(f)) return face;
  }
  // No family has the character, so the preferred face stands in and draws its missing glyph.
  return FaceOf(*preferred, bold);
}

}  // namespace engine
